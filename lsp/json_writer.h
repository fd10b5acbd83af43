// JSON written straight into a string, as the server's answers need it:
// objects, arrays, keys, strings, numbers, true, false and null, the commas
// put in by the writer itself. Strings are given in UTF-8 and written as
// they are but for the quote, the backslash and control characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

class JsonWriter {
 public:
  void StartObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key);
  void String(std::string_view s);
  void Int(std::int64_t n);
  void Uint(std::uint64_t n);
  void Bool(bool b);
  void Null();
  // JSON text made elsewhere (a value echoed as the client sent it).
  void Raw(std::string_view json);
  const std::string& Text() const { return out_; }

 private:
  void Open(char c);
  void Close(char c);
  void BeforeValue();
  void Quoted(std::string_view s);
  std::string out_;
  std::vector<bool> first_;  // in each open object or array: nothing in it yet
  bool after_key_ = false;
};

}  // namespace lsp
