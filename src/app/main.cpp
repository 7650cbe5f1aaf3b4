// Entry point. The main loop is not built yet: the program logs and reports its version
// and ends.
#include <cstdio>

#include "util/ErrorLog.h"
#include "util/Version.h"

int main(int, char**)
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(std::string("Ombrix Version ") + util::versionText());
    std::printf("Ombrix Version %s\n", util::versionText());
    return 0;
}
