// The ispell pipe as editors speak it: after the banner, each text line is
// answered word by word ("*" correct, "& WORD N OFFSET: suggestions" or
// "# WORD OFFSET" misspelt) and closed by an empty line; command lines are
// answered by nothing at all, or the editor falls out of step. The words are
// those `qvdict check` flags, so both always agree; besides, a word the
// personal list marks wrong is flagged and never suggested.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dictionary_change/text_encoding.h"
#include "ispell_pipe/character_offsets.h"
#include "spelling/personal_list.h"
#include "spelling/word_judgement.h"

namespace dictionary_tool {

// What the pipe asks of the main dictionary: whether it holds a folded word,
// and the suggestions for a misspelt one (code page 865, as in the text),
// best first; its language (null: one whose words do not join).
struct PipeDictionary {
  std::function<bool(std::string_view folded)> holds;
  std::function<std::vector<std::string>(std::string_view word)> suggest;
  const suggest::Language* language = nullptr;
};

std::string IspellBanner();

// The longest line answered; a longer one gets an error line.
inline constexpr std::size_t kMaxPipeLine = std::size_t{64} * 1024;

class IspellSession {
 public:
  IspellSession(PipeDictionary dictionary, PersonalList& personal,
                std::optional<dictionary_change::Encoding> named_encoding,
                OffsetUnit offsets = OffsetUnit::kCharacters)
      : dictionary_(std::move(dictionary)),
        personal_(personal),
        named_(named_encoding),
        offsets_(offsets),
        judge_([this](std::string_view folded) { return Correct(std::string(folded)); },
               dictionary_.language != nullptr ? *dictionary_.language : suggest::English()) {}
  IspellSession(const IspellSession&) = delete;
  IspellSession& operator=(const IspellSession&) = delete;

  // The answer to one line (its line end taken off), appended to out.
  void Answer(std::string_view line, std::string& out);
  // The answer to a line that was too long to be taken.
  static void AnswerOverlong(std::string& out);
  // The misspelt words of a line of text, one a line (what `ispell -l` prints).
  void ListMisspelt(std::string_view line, std::string& out);

  // A save asked for with "#" that failed: its error number (0: none).
  int SaveFailure() const { return save_failure_; }

 private:
  bool Correct(const std::string& folded) const;
  void AnswerText(std::string_view line, std::string_view text, std::size_t skipped, std::string& out);
  void Command(std::string_view line, std::string_view argument, char command);

  PipeDictionary dictionary_;
  PersonalList& personal_;
  std::optional<dictionary_change::Encoding> named_;
  OffsetUnit offsets_;
  bool terse_ = false;
  std::unordered_set<std::string> accepted_;  // "@" words, folded, for this run
  int save_failure_ = 0;
  // Compounds may join the words of the personal list and the accepted ones too.
  WordJudge judge_;
};

}  // namespace dictionary_tool
