/*
 * Turns a TryOpen result into either an open HostFile or a FileError carrying the attempt's
 * reason, and moves a descriptor so that one object owns it.
 */
#include "platform/errors.hpp"
#include "platform/host_file.hpp"

// What HostFile does the same way on every system.
namespace pexor {

namespace {

constexpr std::string_view kOpen = "open";

}  // namespace

HostFile HostFile::Open(const std::string& path, const OpenRequest& request,
                        std::string_view name) {
  OpenAttempt attempt = TryOpen(path, request, name);
  if (!attempt.file.IsOpen()) {
    throw FileError(std::string(kOpen), std::string(name), attempt.reason);
  }
  // A member is not moved implicitly on return, and HostFile cannot be copied.
  return std::move(attempt.file);
}

HostFile::HostFile(HostFile&& other) noexcept
    : fd_(other.fd_),
      regular_(other.regular_),
      opened_length_(other.opened_length_),
      identity_(other.identity_),
      name_(std::move(other.name_)),
      bytes_written_(other.bytes_written_),
      observer_(std::move(other.observer_)) {
  // Both destructors would otherwise close the same descriptor.
  other.fd_ = -1;
}

}  // namespace pexor
