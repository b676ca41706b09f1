/*
 * Wraps a C stream so that a failed open, write or close becomes a WriteError; callers must call
 * Close themselves, because the destructor closes without checking the result.
 */
#include "file_output.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace pexor::hostgen {

OutputFile::OutputFile(const std::filesystem::path& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr)
    Fail("create");
}

OutputFile::~OutputFile() {
  if (file_ != nullptr)
    std::fclose(file_);
}

void OutputFile::Write(std::string_view bytes) {
  if (bytes.empty())
    return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    Fail("write");
}

void OutputFile::Close() {
  if (file_ == nullptr)
    return;
  std::FILE* file = file_;
  // Cleared before closing, because the stream is gone even when fclose fails and the destructor
  // would otherwise close it again.
  file_ = nullptr;
  if (std::fclose(file) != 0)
    Fail("close");
}

void OutputFile::Fail(std::string_view what) const {
  throw WriteError("cannot " + std::string(what) + " " + path_.string() + ": " +
                   std::strerror(errno));
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes);
  file.Close();
}

}  // namespace pexor::hostgen
