#pragma once
// The program directory of the process-wide asset tree in these tests: made once, before
// the tree is first built, and named through the string variable "homeDirectory".

#include <cstdlib>
#include <string>

#include "KeptFolders.h"
#include "asset_test_support.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"

namespace assettest {

inline const std::string MessageFile =
    "EXPECT=Expected %expected% but found %found%.\n"
    "PERCENT=100%\n"
    "DOUBLE=a%%b\n"
    "UNKNOWN=%unknown%\n"
    "KEY==text\n"
    "KEY\n"
    "=text\n"
    "SPACED = text \n"
    "\n"
    "   \r\n"
    "DUP=first\n"
    "QUOTED=\"a=b\"\n"
    "THREE=a=b\n"
    "CRLF=value\r\n"
    "FIRSTARG=%name%\n"
    "DUP=second";

inline AssetTree& sharedTree()
{
    // Removed when the process ends, after every test.
    static TempDir settings;
    static TempDir programDirectory;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        TempDir* program = &programDirectory;
        writeFile(*program / "modules/data.pak",
                  buildPack({{"text/packed.txt", "first line\nsecond line\n"}, {"Vehicles/a.vmf", "vmf"}}), 100);
        writeFile(*program / "text/english.txt", MessageFile, 100);
        writeFile(*program / "text/loose.txt", "0123456789", 100);
        writeFile(*program / "Components/Physical/x.vmf", "physical", 100);
        writeFile(*program / ".hidden/x.txt", "hidden", 100);
        writeFile(*program / "x.txt", "root", 100);
        writeFile(*program / "text/doomed.txt", "deleted after start-up", 100);
        GameVariables::setString("homeDirectory", program->path());
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(programDirectory.path());
        testsupport::keepFolder(settings.path());
    }
    return AssetTree::getInstance();
}

} // namespace assettest
