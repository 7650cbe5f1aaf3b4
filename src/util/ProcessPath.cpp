/*
 * Reads the /proc/self/exe link with a byte to spare; a failed or empty read gives an empty
 * string.
 */
#include "util/ProcessPath.h"

#include <climits>
#include <unistd.h>

namespace util {

std::string executablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace util
