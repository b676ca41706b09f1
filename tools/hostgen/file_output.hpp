// Checked writes: a short write or a failed close is an error, never a short file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace pexor::hostgen {

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // Creates the file, or empties one that exists.
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  void Close();

 private:
  [[noreturn]] void Fail(std::string_view what) const;

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pexor::hostgen
