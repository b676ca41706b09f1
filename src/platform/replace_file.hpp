// Writing a whole file so that readers never see half of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pexor {

// The file a write to path replaces: where a symbolic link leads, so the link stays.
std::string ReplacedFile(const std::string& path);

// A file replaced by one written piece by piece: the pieces go to a new file beside the
// replaced file, and Commit puts it in that one's place. A failure is a FileError naming
// path; until Commit has done, the earlier file stays as it was, and no temporary file
// is left once this is gone. The earlier file may stay under a hidden name until then:
// removing it frees its pages, which a caller in a hurry may leave to another thread.
// Only a regular file is replaced: never a device, FIFO, socket or directory (renaming
// over /dev/null would put a file where the device was).
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  class Temporary;
  std::string path_;
  std::string target_;
  std::unique_ptr<Temporary> temporary_;
};

// The same in one piece.
void ReplaceFileWith(const std::string& path, std::string_view bytes);

}  // namespace pexor
