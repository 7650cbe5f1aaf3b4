#pragma once

namespace util {

// The product version, compiled in (there is no version resource on Linux).
const char* versionText();

} // namespace util
