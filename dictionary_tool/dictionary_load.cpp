/*
 * Reads a dictionary into memory and hands it on only once its front, and on request its whole
 * contents, has passed the checks. Both loaders share Checked and differ just in where the bytes
 * come from.
 */
#include "dictionary_tool/dictionary_load.h"

#include <utility>

#include "dictionary/main_dict_format.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {

void CheckFront(const std::string& name, std::string_view front) {
  if (!HasMainHeader(front)) Fail(name + ": not a main dictionary");
  // The header is tested first, so a short file of another kind is not called damaged. The offset
  // told is the file's length, where the first missing byte would stand.
  if (front.size() < dictionary::kMainDataOffset)
    Fail(name + ": damaged at offset " + std::to_string(front.size()) + ": the directory is cut short");
}

namespace {

std::string Checked(std::string bytes, const std::string& name, bool whole_check, const WordVisitor& visit) {
  CheckFront(name, bytes);
  if (whole_check) {
    // `visit` runs during the walk, so it may already have seen words when damage further on ends
    // the program.
    const WalkResult r = WalkDictionary(bytes, visit);
    if (!r.ok) Fail(name + ": damaged at offset " + std::to_string(r.problem.offset) + ": " + r.problem.what);
  }
  return bytes;
}

}  // namespace

std::string LoadDictionary(const std::string& name, bool whole_check, const WordVisitor& visit) {
  std::string bytes;
  if (const int code = ReadFileOfItsSize(name, bytes); code != 0) FailOnFile(name, code);
  return Checked(std::move(bytes), name, whole_check, visit);
}

std::string LoadDictionary(pc::File& file, const std::string& name, bool whole_check, const WordVisitor& visit) {
  std::string bytes;
  if (const int code = ReadFileOfItsSize(file, bytes); code != 0) FailOnFile(name, code);
  return Checked(std::move(bytes), name, whole_check, visit);
}

}  // namespace dictionary_tool
