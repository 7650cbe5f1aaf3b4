#pragma once
// The program's command-line options, handled from left to right, compared without regard
// to case: "/VERIFY", "/VIEW" or "/VIEWER" [model], "/SHOWERROR", "/FATALERROR", "/ASSERT",
// "/n" or "/generate", "/EXEC" [script], "/VERSION". An unknown option is fatal.

#include <optional>
#include <string>
#include <vector>

// The tokens are the program's arguments (the shell has split them). Answers the exit
// code when an option ends the program before start-up goes on.
std::optional<int> parseCommandLine(const std::vector<std::string>& tokens);
