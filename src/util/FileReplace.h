#pragma once
// Replaces a file's contents safely: the bytes go to a temporary file in the same folder,
// which is renamed over the old file only when it was written completely, so a failed
// write never destroys the last good copy.

#include <string>

namespace util {

enum class ReplaceResult {
    Replaced,
    TempNotCreated, // nothing was written
    NotWritten,     // the temporary file could not be written or renamed; it is removed
};

// On failure error holds the system's reason and the old file is unchanged. A new file gets
// newFileMode (less the process's umask); a replaced one keeps its permissions.
ReplaceResult replaceFileContents(const std::string& path, const std::string& content,
                                  std::string* error = nullptr, unsigned newFileMode = 0600);

} // namespace util
