/*
 * Converts text between bytes and UTF-16 and turns Windows error codes into one-line reasons. A
 * conversion calls the system twice, first for the length and then to fill a string of that size.
 * An empty result stands for empty, oversized or unconvertible text alike, so a caller that must
 * tell these apart has to look at its input. ErrorText searches a fixed table first and asks the
 * system only for codes that are not in it.
 */
#include "platform/win32/wide_text.hpp"

#include <climits>

namespace pexor::win32 {
namespace {

constexpr UINT kDosCodePage = 437;

// The length is passed explicitly, so no terminator is needed in the input or counted in the
// result. Sizes are int in this API, hence the INT_MAX limit.
std::wstring Decode(UINT code_page, DWORD flags, std::string_view text) {
  if (text.empty() || text.size() > INT_MAX)
    return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (wide <= 0)
    return {};
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), size, out.data(), wide);
  return out;
}

struct KnownError {
  DWORD error;
  const char* text;
};

// Worded as glibc's strerror, so both builds give the same lines.
constexpr KnownError kKnownErrors[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_BAD_NET_NAME, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_SHARING_VIOLATION, "Permission denied"},
    {ERROR_LOCK_VIOLATION, "Permission denied"},
    {ERROR_NETWORK_ACCESS_DENIED, "Permission denied"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_FILE_EXISTS, "File exists"},
    {ERROR_ALREADY_EXISTS, "File exists"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_INVALID_NAME, "Invalid argument"},
    {ERROR_INVALID_PARAMETER, "Invalid argument"},
    {ERROR_NEGATIVE_SEEK, "Invalid argument"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_DIR_NOT_EMPTY, "Directory not empty"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
    {ERROR_BROKEN_PIPE, "Broken pipe"},
    {ERROR_NO_DATA, "Broken pipe"},
    {ERROR_INVALID_HANDLE, "Bad file descriptor"},
    {ERROR_NOT_READY, "No such device"},
    {ERROR_CRC, "Input/output error"},
    {ERROR_READ_FAULT, "Input/output error"},
    {ERROR_WRITE_FAULT, "Input/output error"},
    {ERROR_GEN_FAILURE, "Input/output error"},
    {ERROR_FILE_TOO_LARGE, "File too large"},
};

}  // namespace

std::wstring Widen(std::string_view text) {
  std::wstring wide = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  // MB_ERR_INVALID_CHARS makes one bad byte fail the whole text, which shows as an empty result
  // from non-empty text. The single byte 0x82 is not UTF-8, so it is read again as CP437 and
  // becomes é. Text that mixes both is read as CP437 throughout.
  if (wide.empty() && !text.empty())
    wide = Decode(kDosCodePage, 0, text);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX)
    return {};
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0)
    return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string ErrorText(DWORD error) {
  for (const KnownError& known : kKnownErrors) {
    if (known.error == error)
      return known.text;
  }
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer here, hence the cast;
  // LocalFree releases it after the copy. IGNORE_INSERTS leaves placeholders such as %1 alone, as
  // no arguments are given for them.
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length > 0 && message != nullptr)
    text = Narrow(std::wstring_view(message, length));
  if (message != nullptr)
    LocalFree(message);
  // One line, without the closing full stop the system adds.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // Keeps the reason from being empty when the system has no text for the code.
  if (text.empty())
    text = "Windows error " + std::to_string(error);
  return text;
}

// The same five codes that the table words as "No such file or directory".
bool IsAbsentError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

}  // namespace pexor::win32
