/*
 * Writes the bytes to a temporary file, then renames it over the target, so a failed write leaves
 * the old target untouched.
 */
#include "history/output_file.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace pexor {

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error))
    throw std::runtime_error("is a directory");
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += std::to_string(std::random_device{}());
  name += ".tmp";
  // In the target's own directory, because a rename can't cross file systems.
  const fs::path temporary = target.parent_path() / name;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      throw std::runtime_error("cannot create a file in " + target.parent_path().string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the state is tested after it.
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      throw std::runtime_error("write error");
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    // A separate code, so that the clean-up doesn't overwrite the rename's reason.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw std::runtime_error(error.message());
  }
}

}  // namespace pexor
