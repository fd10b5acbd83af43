// qvdict list: every word in the dictionary's own order.
#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {

int ListWords(const std::string& dict, bool stored_bytes) {
  const LoadedDictionary dictionary(dict);
  // The words go out as they are met; damage ends the list where it lies.
  std::string out;
  dictionary.Walk([&](int, std::string_view, std::string_view word) {
    out += stored_bytes ? std::string(word) : Utf8Of(word);
    out += '\n';
    if (out.size() >= std::size_t{1} << 16) {
      Out(out);
      out.clear();
    }
  });
  Out(out);
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
