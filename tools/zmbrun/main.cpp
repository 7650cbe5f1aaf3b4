// zmbrun: writes the Qel source of a saved vehicle design as a save does: reads the state
// file (list text), runs the code template "text/codegen.zmb" of the program directory over
// it, and writes the source only when the run was clean. A template run with warnings or
// errors fails, so a broken template fails the build of the default vehicles.
//
//   zmbrun -C program-directory state.wst source.qel

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "macro/List.h"
#include "macro/TemplateRunner.h"
#include "util/GameVariables.h"

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[1], "-C") != 0) {
        std::fprintf(stderr, "usage: zmbrun -C program-directory state.wst source.qel\n");
        return 2;
    }
    GameVariables::setString("homeDirectory", std::filesystem::absolute(argv[2]).string());
    const std::string statePath = argv[3];
    const std::string sourcePath = argv[4];

    Zumbrelo::List record;
    std::ostringstream messages;
    if (!record.readFile(statePath, messages)) {
        std::fprintf(stderr, "zmbrun: %s does not read as a vehicle record\n%s", statePath.c_str(),
                     messages.str().c_str());
        return 1;
    }
    std::ostringstream source;
    TemplateRunner runner;
    const int32_t result = runner.run("text/codegen.zmb", record, source, messages);
    if (result != 0) {
        std::fprintf(stderr, "zmbrun: text/codegen.zmb gave %d for %s\n%s", static_cast<int>(result),
                     statePath.c_str(), messages.str().c_str());
        return 1;
    }
    std::filesystem::create_directories(std::filesystem::absolute(sourcePath).parent_path());
    std::ofstream out(sourcePath, std::ios::binary);
    out << source.str();
    if (!out.flush()) {
        std::fprintf(stderr, "zmbrun: cannot write %s\n", sourcePath.c_str());
        return 1;
    }
    return 0;
}
