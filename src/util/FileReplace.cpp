/*
 * Writes the content to a unique temporary beside the target, syncs and closes it, then renames it
 * over the target; any failure after the temporary exists removes it and reports errno's text.
 */
#include "util/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

// Loops because write may store fewer bytes than asked; EINTR retries, and any other error stops
// with errno set.
bool writeAll(int fd, const std::string& content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ReplaceResult replaceFileContents(const std::string& path, const std::string& content, std::string* error,
                                  unsigned newFileMode)
{
    std::string tempName = path + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        if (error != nullptr)
            *error = std::strerror(errno);
        return ReplaceResult::TempNotCreated;
    }
    // Keep the old file's permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, static_cast<mode_t>(newFileMode) & ~mask & 07777);
    }
    // Synced before the rename, so the renamed file already has its bytes on disk.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    // errno is captured now, before close or unlink can change it.
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && std::rename(tempName.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        if (error != nullptr)
            *error = std::strerror(failure);
        return ReplaceResult::NotWritten;
    }
    return ReplaceResult::Replaced;
}

} // namespace util
