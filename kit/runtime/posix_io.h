// Small POSIX helpers shared by the runtime's file and profile code.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace kit::posix {

// Writes the whole buffer, going on after interrupted or partial writes.
inline bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace kit::posix
