// qelheaders: writes the nine system-class headers (the Qel declarations of every native,
// as the game's "/generate" option writes them) into a folder, for the build's Qel
// bootstrap. It links the native registry, which reaches every module; qelc does not.
//
//   qelheaders DIR

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "system/SystemObject.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qelheaders DIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "qelheaders: cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    SystemObject::getInstance()->generateHeaders(argv[1]);
    return 0;
}
