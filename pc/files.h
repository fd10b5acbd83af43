// The DOS file services on Linux. Names are found without regard to case,
// component by component; "/" and "\" both separate components (unless the
// program takes names as Linux paths); a last component ending in a single
// "." means the name without it. Error numbers are errno values, 0 for
// success. Only ENOENT, and ENOTDIR where a component is a file, mean that
// nothing is under a name: any other failure to look a name up, or to list
// the folder that would hold it in another case, is an error of the call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class OpenMode { kRead, kReadWrite };

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();  // closes without reporting

  // 0 or the error number. Opening a directory fails with its error number;
  // a file without any write permission bit cannot be opened for writing; a
  // pipe opened for reading that gets no writer within 10 seconds fails
  // with ENXIO.
  int Open(std::string_view name, OpenMode mode);
  // Creates or truncates, open for reading and writing. A name that matches an
  // existing entry without regard to case means that entry.
  int Create(std::string_view name);
  // A file of the program's own (a work file, a temporary): whatever file or
  // link stands under the name is removed first without being followed (a
  // folder there: EISDIR), then the file is created exclusively, never through
  // a link, readable and writable by the owner only.
  int CreateNew(std::string_view name);
  // Standard input, whatever it is: a file, a pipe, a terminal, or a socket
  // (as a program that starts its helper through a socket pair gives it,
  // which no name opens).
  int OpenStandardInput();
  bool IsOpen() const { return fd_ >= 0; }

  // The number of bytes actually moved; Error() tells why fewer moved.
  // Write keeps going until all bytes are written or an error stops it.
  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);
  // What one read gives: as soon as some bytes arrive (a pipe, a terminal),
  // without waiting for count of them. 0 at the end or on an error.
  std::size_t ReadSome(void* buffer, std::size_t count);
  // The bytes from `offset` on, leaving the position and Error() as they
  // are, so that several threads may read parts of one open file at once;
  // fewer only at the end of the file or on an error, whose number goes to
  // `error` (0 when none).
  std::size_t ReadAt(void* buffer, std::size_t count, std::uint64_t offset, int& error) const;
  int Seek(std::uint64_t offset);
  std::int64_t Position();  // -1 on error
  std::int64_t Size();      // -1 on error
  int Truncate(std::uint64_t size);
  // Room on the device for the file's first size bytes, taken now (the size
  // and the bytes of the file stay as they are), so that writes within them
  // cannot meet a full disk.
  // 0, ENOSPC, or EOPNOTSUPP or EINVAL where the file system cannot reserve.
  int Reserve(std::uint64_t size);
  int Sync();               // data reaches the device
  int Close();              // reports the close's own failure
  // A flock on the open file, without waiting: 0, EWOULDBLOCK while another
  // open of the file holds it, or why it cannot be locked (pc/file_lock.h
  // waits).
  int TryLock(bool exclusive);
  int Error() const { return error_; }  // of the last operation

  // The full path on disk the name led to (after the case-blind match).
  const std::string& Name() const { return name_; }

 private:
  int OpenPath(std::string path, int flags, unsigned permissions);
  int OpenPipe(std::string path);
  std::size_t OwnBytesAhead(std::size_t count) const;
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t reserved_ = 0;  // room taken by Reserve, past the end too
  std::string name_;
};

// Appends through a buffer; a failure is reported by the Append, Flush or
// Close that meets it, never lost.
class BufferedWriter {
 public:
  explicit BufferedWriter(File& file, std::size_t capacity = std::size_t{64} * 1024);
  ~BufferedWriter();  // does not flush: callers Flush or Close to learn the result
  int Append(const void* data, std::size_t count);  // 0 or the error number
  int Flush();
  int Close();  // flush, then close the file

 private:
  File& file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

// Reads ahead through a buffer.
class BufferedReader {
 public:
  explicit BufferedReader(File& file, std::size_t capacity = std::size_t{64} * 1024);
  // The number of bytes delivered (fewer at the end of the file or on an error).
  std::size_t Read(void* data, std::size_t count);
  bool AtEnd();       // no byte left (or an error)
  int Error() const { return error_; }

 private:
  bool Fill();
  File& file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  int error_ = 0;
  bool eof_ = false;
};

// A text file read line by line: CR LF, a lone LF and a lone CR each end a
// line; byte 26 ends the file (the part of a line before it still counts).
class TextReader {
 public:
  int Open(std::string_view name);  // 0 or the error number
  // True when no byte, or byte 26, stands where the next line would begin.
  bool AtEnd() { return begin_ < end_ ? buffer_[begin_] == 26 : AtEndOfBuffer(); }
  // Reads the next line; its first max_chars characters are kept, the rest of
  // the line is skipped. 0 or the error number.
  int ReadLine(std::string& line, std::size_t max_chars = 255);
  // The same, the line shown where it lies in the reader's buffer (or in a
  // copy, for a line the buffer holds only part of): valid until the next
  // call of the reader.
  int ReadLineView(std::string_view& line, std::size_t max_chars = 255);
  // AtEnd, then ReadLineView when there is a line: false at the end, else
  // the line and 0 or the error number in code.
  bool NextLineView(std::string_view& line, std::size_t max_chars, int& code);
  int Close();
  std::int64_t Size();  // -1 when not open
  // The read failure met so far, 0 for none. A failure makes AtEnd false until
  // a ReadLine has reported it, so a plain read loop cannot miss it.
  int Error() const { return error_; }
  File& Underlying() { return file_; }
  // What a file that is not a plain file (a device, a pipe) may give before
  // its reading fails with EFBIG: one that never ends is no text.
  static constexpr std::uint64_t kUnplainLimit = std::uint64_t{1} << 30;

 private:
  int Peek();  // next byte, -1 at the end or on an error
  bool AtEndOfBuffer();
  // Where the next line ends in the buffer when it lies there whole, ended
  // by CR LF or LF, else nullptr.
  const std::uint8_t* WholeLineEnd();
  std::string_view TakeWholeLine(const std::uint8_t* at, std::size_t max_chars);
  [[gnu::noinline]] int SpillLine(std::string_view& line, std::size_t max_chars);
  [[gnu::noinline]] bool NextLineViewApart(std::string_view& line, std::size_t max_chars, int& code);
  File file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  int error_ = 0;
  bool error_reported_ = false;
  bool eof_ = false;
  bool bounded_ = false;  // not a plain file
  std::uint64_t taken_ = 0;
  std::string spill_;  // a line ReadLineView could not show in the buffer
};

// 0 or the error number. A read-only file is not deleted (EACCES), nor is it
// replaced by a rename; a read-only file itself may be renamed. A rename onto
// a name that matches an existing entry replaces that entry.
int DeleteFile(std::string_view name);
int RenameFile(std::string_view from, std::string_view to);
// Whether a file (not a directory) is there; 0 or the error number.
int FileExists(std::string_view name, bool& exists);
// Whether both names lead to the same file on disk (links included); a name
// with nothing under it is no file's. 0 or the error number, and then in
// failed (when given) the name whose look-up failed.
int SameFile(std::string_view a, std::string_view b, bool& same, std::string* failed = nullptr);
// SameFile of a with any of the names, a looked up once (and the names not at
// all when a is not there).
int SameFileAsAny(std::string_view a, const std::vector<std::string>& names, bool& same);
// Names spelt alike but for the case of ASCII letters (DOS names).
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// Permission bits of a, given to b (the new file keeps what the old one had).
int CopyPermissions(std::string_view from, std::string_view to);

// What stands under a name, the name itself not followed when it is a link.
enum class EntryKind { kNothing, kFile, kLink, kFolder, kOther };
int KindOf(std::string_view name, EntryKind& kind);  // 0 or the error number
// What a name leads to, links followed.
struct FileFacts {
  bool exists = false;
  bool regular = false;  // a plain file (not a folder, device or pipe)
  unsigned links = 0;    // hard links of the file
  bool read_only = false;  // a plain file without any write permission bit
};
int FactsOf(std::string_view name, FileFacts& facts);  // 0 or the error number
// The file a symbolic link leads to, the whole chain of links followed: its
// folder as the system names it, its last component as the last link gives
// it (the file need not exist). A name that is no link: the name on disk.
// 0 or the error number.
int LinkedFile(std::string_view name, std::string& file);

// A file or link of the program's own removed without following it: 0 when
// it is gone or was never there; EISDIR for a folder. The read-only rule of
// DeleteFile does not apply.
int RemoveOwnFile(std::string_view name);
// A rename that replaces whatever file stands under `to`, read-only or not
// (a folder there fails): the step that puts a finished file in its place.
int RenameOver(std::string_view from, std::string_view to);
// A second name for an existing file (a hard link); `to` must not exist.
// EPERM, and no link, where the program could not remove `to` again (a
// folder with the sticky bit, the file and the folder another user's).
int LinkFile(std::string_view from, std::string_view to);
// The folder holding the name reaches the device: its renames and links last.
int SyncFolderOf(std::string_view name);
// The permission bits a file created by a user program gets (0666 less the
// process's umask), given to name.
int GiveNewFilePermissions(std::string_view name);
// The folder and those above it that are missing, created owner-only (what
// holds a user's own settings). 0 when it stands there as a folder.
int CreateFolders(std::string_view path);

// Full-path expansion: a relative name against the current directory, "." and
// ".." resolved; the result separates with "/". Case is kept as given. 0 or
// the error number (a current folder that was removed: ENOENT).
int FullPath(std::string_view name, std::string& full);
// The same for showing a name: where the current folder cannot be named, a
// relative name as it was given.
std::string FullPath(std::string_view name);

// The path on disk that a name means: each existing component matched without
// regard to case (an exact match first, then the first match in byte order);
// the rest kept as given. 0 or the error number: a component that could not
// be looked up, a folder that could not be listed, a current folder gone.
int ResolveOnDisk(std::string_view name, std::string& path);

// Where the last failure of a call on the name with this error number was
// that of a folder the name needed (one that could not be listed or looked
// up, the current folder gone): that folder ("the current folder" for the
// one gone); else empty.
std::string FailedFolder(std::string_view name, int code);
// "NAME: reason" for a failure of a call on the name, the folder of
// FailedFolder named too: "NAME: cannot list the folder F: reason".
std::string FailureText(std::string_view name, int code);

// From now on a backslash is a character of a name, as on Linux, not a
// separator (for the whole program).
void TakeBackslashAsCharacter();
bool IsSeparator(char c);

}  // namespace pc
