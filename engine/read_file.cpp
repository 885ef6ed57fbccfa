/*
 * Checks what the path names, then reads it in 64 KiB pieces, counting against the cap as it goes.
 */
#include "engine/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Uses the largest unit that divides evenly: 4194304 gives "4 MiB", 1536 gives "1536 bytes".
std::string Size(size_t bytes) {
  if (bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  struct stat st {};
  // Looked at before opening, so a directory or a device is refused without reading a byte of it.
  if (stat(path.c_str(), &st) != 0) return why = std::strerror(errno), false;
  if (S_ISDIR(st.st_mode)) return why = "is a directory", false;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return why = "is a device, not a file", false;
  if (S_ISREG(st.st_mode) && size_t(st.st_size) > maxBytes) return why = "is larger than " + Size(maxBytes), false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return why = std::strerror(errno), false;
  char buf[65536];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    // The size from stat bounds neither a pipe nor a file that is still growing, so the total is
    // checked before each append. Exactly maxBytes still passes.
    if (out.size() + size_t(n) > maxBytes) {
      close(fd);
      out.clear();
      return why = "is larger than " + Size(maxBytes), false;
    }
    out.append(buf, size_t(n));
  }
  close(fd);
  return true;
}

}  // namespace engine
