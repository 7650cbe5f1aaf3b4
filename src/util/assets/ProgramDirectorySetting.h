#pragma once

#include <string>

// The program directory named by the settings ("user/Program_Directory", else
// "machine/Program_Directory"); empty when neither is set.
std::string readProgramDirectorySetting();
