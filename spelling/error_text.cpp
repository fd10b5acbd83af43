/*
 * Makes one line of text from an engine error, the file's name first and then a reason picked by
 * the error's kind.
 */
#include "spelling/error_text.h"

#include "pc/error_reason.h"
#include "spelling/language_tags.h"

namespace dictionary_tool {

std::string ErrorText(const dictionary::EngineError& error) {
  using Kind = dictionary::EngineError::Kind;
  switch (error.kind) {
    case Kind::kRead:
    case Kind::kWrite:
      return error.file + ": " + (error.code == 0 ? std::string("unknown error") : pc::ErrorReason(error.code));
    case Kind::kNotADictionary:
      return error.file + ": not a main dictionary";
    case Kind::kDamaged:
      return error.file + ": damaged at offset " + std::to_string(error.offset) + ": " + error.what;
    case Kind::kInUse:
      return error.file + ": in use by another run";
    case Kind::kUnknownLanguage:
      return error.file + ": not a language known (" + KnownLanguageTags() + ")";
  }
  // Reached only by a value outside the enumeration; with no default above, compilers can warn
  // about a kind the switch lacks.
  return error.file;
}

}  // namespace dictionary_tool
