// Writes a main dictionary in one ascending pass. The first failed write is
// kept as the writer's error and every step after it is refused, so a
// dictionary that did not reach the disk is never taken for written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/engine_error.h"
#include "dictionary/main_dict_format.h"
#include "pc/files.h"

namespace dictionary {

// The chains go to the file in pieces of this many bytes (the last one
// shorter); a failed write is met when a piece is written.
inline constexpr std::size_t kMainWriteBufferSize = std::size_t{64} * 1024;

enum class AddResult {
  kAdded,
  kRepeated,    // the same coded form as the word just before: stored once
  kTooLong,     // more than 31 bytes: a chain cannot hold it
  kEmpty,       // a record without bytes would end the chain
  kOutOfOrder,  // a bin below the current one, a bin outside 0-4095, or a
                // coded form below the one before in the same bin
  kNotOpen,
  kWriteFailed,  // this step's write failed: WriteError tells why
};

class MainDictWriter {
 public:
  MainDictWriter() = default;
  MainDictWriter(const MainDictWriter&) = delete;
  MainDictWriter& operator=(const MainDictWriter&) = delete;
  ~MainDictWriter();

  // Creates or empties the file and writes the placeholder header and
  // directory. False when memory for the directory is short (IoCode 0; the
  // file is then not touched), the file cannot be created (IoCode tells
  // why) or the placeholder cannot be written (WriteError tells why).
  bool Create(std::string_view name);
  // The same for a file the caller has just created (open for reading and
  // writing, empty), which the writer takes over; named as CompleteName
  // names the file's path. `error_name` is the name WriteError gives (empty:
  // the file's path).
  bool Create(pc::File&& created, std::string_view error_name = {});
  // Words come in ascending order of bin and, within a bin, of coded form;
  // only kAdded writes anything.
  AddResult AddWord(int bin, std::string_view coded_form) { return AddWord(bin, coded_form, coded_form.size()); }
  // The same for a form with `readable` bytes from its start that may be read
  // (its own and what follows it): from kWideReadable on, the form is
  // compared and copied in whole machine words, past its end.
  static constexpr std::size_t kWideReadable = 40;
  AddResult AddWord(int bin, std::string_view coded_form, std::size_t readable);
  // A whole chain of `words` words at once, its records (without the end
  // byte) exactly as AddWord would have written them, the last one's coded
  // form given: the file is then the same as from AddWord word by word. The
  // bin must lie above every bin written before.
  AddResult AddChain(int bin, std::string_view records, std::uint32_t words, std::string_view last_form);
  // Ends the last chain and writes the real header and directory. False
  // when a write failed, here or before.
  bool Finish();
  std::uint32_t WordCount() const { return word_count_; }
  int IoCode() const { return io_code_; }
  // The first write, seek or close that failed, with the file's name as
  // the caller gave it.
  const std::optional<EngineError>& WriteError() const { return write_error_; }
  const std::string& Name() const { return name_; }
  // Closes the file (a failed close is a failed write) and gives the
  // directory back. False when a write failed, here or before.
  bool Close();
  // Gives the finished file back open, for a caller that syncs and closes
  // it through its descriptor, and the directory back.
  pc::File Release();

 private:
  void PutByte(std::uint8_t byte) {
    if (position_ == buffer_.size()) WriteBuffer();
    buffer_[position_++] = byte;
  }
  void WriteBuffer();
  // Keeps the error and takes nothing more, keeping within the buffer.
  void KeepWriteError(int io_code);
  void WriteTested(const void* data, std::size_t count);
  void ReleaseDirectory();
  // Closes an earlier file and takes the memory; false when it is short.
  bool Prepare(std::string_view name);
  bool Start();

  pc::File file_;
  std::string given_name_;  // as the caller spelt it
  std::string name_;
  int io_code_ = 0;
  std::optional<EngineError> write_error_;
  std::uint8_t* directory_ = nullptr;  // header and directory being built
  int current_bin_ = -1;
  std::vector<std::uint8_t> buffer_;  // chain bytes not yet written
  std::size_t position_ = 0;
  std::uint64_t bytes_written_ = 0;  // taken by the file; the buffer follows
  // Room for a whole-word copy of any form a chain takes.
  static constexpr std::size_t kPreviousRoom = 32;
  static_assert(kMaxStoredCodedLength <= kPreviousRoom && kMaxSharedPrefix + kPreviousRoom <= kWideReadable);
  std::uint8_t previous_[kPreviousRoom] = {};
  std::size_t previous_length_ = 0;
  std::uint32_t word_count_ = 0;
  bool finished_ = false;
};

}  // namespace dictionary
