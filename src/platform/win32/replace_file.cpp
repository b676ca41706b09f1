/*
 * Replaces a file's contents by way of a temporary file in the target's directory, which is
 * renamed over the target once it is complete. The constructor resolves and checks the target and
 * creates the temporary; Write may then be called repeatedly, and Commit once, last. The target
 * keeps its old contents until that rename, and when a step before it throws, the temporary is
 * deleted. Failures name the path the caller gave, not the resolved one.
 */
#include "platform/replace_file.hpp"

#include <windows.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/win32/reserved_names.hpp"
#include "platform/win32/wide_text.hpp"

namespace pexor {

namespace {

constexpr std::string_view kWrite = "write";
constexpr int kNameAttempts = 100;
constexpr std::string_view kNotRegular = "it is not a regular file";
constexpr std::string_view kReservedDevice = "it is a reserved device name";

[[noreturn]] void Fail(const std::string& path, DWORD error) {
  throw FileError(std::string(kWrite), path, win32::ErrorText(error));
}

// For C:\data\LIST.TXT, process 4120 and attempt 0 this gives C:\data\.LIST.TXT.4120.0.tmp.
// Staying in the target's directory lets the final step be a plain rename.
std::wstring TemporaryName(const std::string& target, int attempt) {
  const std::size_t slash = target.find_last_of("/\\");
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
  // A dot-name: hidden from the host's own file searches.
  return win32::Widen(directory + "." + leaf + "." + std::to_string(GetCurrentProcessId()) + "." +
                      std::to_string(attempt) + ".tmp");
}

}  // namespace

// The temporary file is removed on every way out but the rename.
class FileReplacement::Temporary {
 public:
  Temporary(const std::string& target, const std::string& path) {
    // Starts as the collision error so that the loop is entered. Only a name already taken leads
    // to another attempt; other errors end the loop at once.
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kNameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
      name_ = TemporaryName(target, attempt);
      // CREATE_NEW fails on an existing name, so another file is never overwritten.
      handle_ = CreateFileW(name_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      error = handle_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (handle_ == INVALID_HANDLE_VALUE) {
      name_.clear();
      Fail(path, error);
    }
  }
  ~Temporary() {
    if (handle_ != INVALID_HANDLE_VALUE)
      CloseHandle(handle_);
    if (!name_.empty())
      DeleteFileW(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  HANDLE handle() const { return handle_; }
  const std::wstring& name() const { return name_; }
  DWORD Close() {
    const HANDLE handle = handle_;
    // Given up before the call, so the destructor cannot close it again even when CloseHandle
    // fails; the name stays, so the file is still deleted.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? ERROR_SUCCESS : GetLastError();
  }
  void Keep() { name_.clear(); }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring name_;
};

std::string ReplacedFile(const std::string& path) {
  return CanonicalPath(path).value_or(path);
}

FileReplacement::FileReplacement(const std::string& path) : path_(path) {
  if (win32::NamesReservedDevice(path))
    throw FileError(std::string(kWrite), path, std::string(kReservedDevice));
  target_ = ReplacedFile(path);
  // The resolved name can differ from the one given, so it is checked as well.
  if (win32::NamesReservedDevice(target_))
    throw FileError(std::string(kWrite), path, std::string(kReservedDevice));
  const EntryInfo existing = ExamineEntry(target_);
  if (existing.kind != EntryKind::kRegular && !existing.absent) {
    throw FileError(
        std::string(kWrite), path,
        existing.kind == EntryKind::kMissing ? existing.reason : std::string(kNotRegular));
  }
  temporary_ = std::make_unique<Temporary>(target_, path);
}

// Defined here, where Temporary is a complete type, as its deletion needs.
FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile counts in 32 bits, so 2.5 GiB is asked for as 1, 1 and 0.5 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(temporary_->handle(), bytes.data() + done, chunk, &put, nullptr))
      Fail(path_, GetLastError());
    // A write that succeeds with no bytes would repeat forever.
    if (put == 0)
      Fail(path_, ERROR_DISK_FULL);
    done += put;
  }
}

void FileReplacement::Commit() {
  // On the disk before the rename, so a crash leaves the old file or the whole new one.
  if (!FlushFileBuffers(temporary_->handle()))
    Fail(path_, GetLastError());
  if (const DWORD error = temporary_->Close(); error != ERROR_SUCCESS)
    Fail(path_, error);
  if (!MoveFileExW(temporary_->name().c_str(), win32::Widen(target_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(path_, GetLastError());
  }
  temporary_->Keep();
}

void ReplaceFileWith(const std::string& path, std::string_view bytes) {
  FileReplacement file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace pexor
