/*
 * Wraps POSIX calls for the rest of the host layer: errors become DOS codes, allocated strings
 * become std::string, and short writes are carried on. The path helpers report failure as an empty
 * string, while the writers leave the reason in errno.
 */
#include "host/internal/posix.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace host {
namespace {

// Takes ownership of a malloc'd string and frees it after the copy; null becomes an empty string.
std::string adopt(char* allocated) {
  const std::unique_ptr<char, decltype(&std::free)> text(allocated, std::free);
  return text ? text.get() : "";
}

}  // namespace

Descriptor::~Descriptor() {
  if (number_ >= 0) ::close(number_);
}

// Reads errno, so it has to come directly after the failed call, before another one can change it.
DosError last_error(DosError otherwise) {
  switch (errno) {
    case ENOENT:
      return DosError::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::path_not_found;
    case EMFILE:
    case ENFILE:
      return DosError::too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return DosError::access_denied;
    case EBADF:
      return DosError::invalid_handle;
    case ENOMEM:
      return DosError::out_of_memory;
    case ENOEXEC:
      return DosError::bad_format;
    case EXDEV:
      return DosError::not_same_device;
    case EROFS:
      return DosError::write_protected;
    case ENXIO:
    case ENODEV:
      return DosError::not_ready;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::disk_full;
    default:
      return otherwise;
  }
}

std::size_t write_fully(int descriptor, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    // A signal that came before a byte was written is no failure. After a short write the loop
    // goes on with the rest: 3 of 10 bytes done leaves 7.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

void write_output(int descriptor, std::string_view bytes) {
  for (;;) {
    bytes.remove_prefix(write_fully(descriptor, bytes));
    // errno counts only while bytes are left over. A full non-blocking descriptor is waited for
    // without a time limit; on another error the rest is dropped.
    if (bytes.empty() || errno != EAGAIN) return;
    pollfd watched{descriptor, POLLOUT, 0};
    ::poll(&watched, 1, -1);
  }
}

std::string environment(const std::string& name) {
  const char* const value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

std::string working_directory() { return adopt(getcwd(nullptr, 0)); }

std::string absolute(const std::string& host_path) {
  // Joins the text only: links and ".." stay as they are, and the file need not exist.
  return host_path.starts_with('/') ? host_path : working_directory() + "/" + host_path;
}

std::string existing_real_path(const std::string& host_path) {
  return adopt(realpath(host_path.c_str(), nullptr));
}

std::string directory_of(const std::string& host_path) {
  const auto slash = host_path.rfind('/');
  // Keeps the slash, so a name can be appended directly: "a/b" gives "a/", "/b" gives "/" and "b"
  // gives "./".
  return slash == std::string::npos ? "./" : host_path.substr(0, slash + 1);
}

}  // namespace host
