/*
 * Appends JSON text to one string as the calls come, with a stack of flags telling for each open
 * object or array whether a comma is due. Values and keys pass through BeforeValue first. The
 * caller must pair starts with ends and put a key before each value of an object, as nothing here
 * checks it.
 */
#include "lsp/json_writer.h"

namespace lsp {

// A value right after its key takes no comma; the key has already put one in where needed, as
// before "b" in {"a":1,"b":2}.
void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::Open(char c) {
  BeforeValue();
  out_ += c;
  first_.push_back(true);
}

void JsonWriter::Close(char c) {
  out_ += c;
  if (!first_.empty()) first_.pop_back();
}

void JsonWriter::Quoted(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (b < 0x20) {
      out_ += "\\u00";
      out_ += kHex[b >> 4];
      out_ += kHex[b & 15];
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  out_ += ':';
  after_key_ = true;
}

void JsonWriter::String(std::string_view s) {
  BeforeValue();
  Quoted(s);
}

void JsonWriter::Int(std::int64_t n) {
  BeforeValue();
  out_ += std::to_string(n);
}

void JsonWriter::Uint(std::uint64_t n) {
  BeforeValue();
  out_ += std::to_string(n);
}

void JsonWriter::Bool(bool b) {
  BeforeValue();
  out_ += b ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  out_ += json;
}

}  // namespace lsp
