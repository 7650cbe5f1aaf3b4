// qelc: compiles Qel sources into class files, one after the other in the order given, so
// that a later source can use the classes of an earlier one through the search path.
//
//   qelc [-C program-directory] source.qel...
//
// It links the compiler alone, so it starts in milliseconds; the system-class headers that
// sources include come from `qelheaders`. The program directory (default: the current
// directory) holds the search-path folders ("Vehicles", "Include", ...) and receives the
// class files of "output" directives.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "language/QelCompiler.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/TrelmoorException.h"

int main(int argc, char** argv)
{
    std::string programDirectory = std::filesystem::current_path().string();
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-C") == 0 && i + 1 < argc)
            programDirectory = argv[++i];
        else
            sources.emplace_back(argv[i]);
    }
    if (sources.empty()) {
        std::fprintf(stderr, "usage: qelc [-C program-directory] source.qel...\n");
        return 2;
    }
    GameVariables::setString("homeDirectory", std::filesystem::absolute(programDirectory).string());
    int failed = 0;
    for (const std::string& source : sources) {
        std::string errors;
        QelCompiler compiler;
        bool compiled = false;
        try {
            compiled = compiler.compile(source, errors);
        } catch (const TrelmoorException& error) {
            // A class file that could not be read (name-table errors of the interface cache).
            errors = std::string(error.getMessage()) + "\n";
        } catch (const std::exception& error) {
            errors = std::string(error.what()) + "\n";
        }
        if (!compiled) {
            std::fprintf(stderr, "%s: failed\n%s", source.c_str(), errors.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
