/*
 * Returns a string literal, so the pointer stays valid for the whole run.
 */
#include "util/Version.h"

namespace util {

const char* versionText()
{
    return "1.0.0";
}

} // namespace util
