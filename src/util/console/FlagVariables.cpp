/*
 * Hashes each flag name and hands the lookup, read and write of bool game variables to
 * GameVariables.
 */
#include "util/console/FlagVariables.h"

#include "util/GameVariables.h"

bool findFlag(const char* name, bool& value)
{
    return GameVariables::findBool(HashedName(name), value);
}

bool getFlag(const char* name)
{
    bool value = false;
    GameVariables::getBool(HashedName(name), value);
    return value;
}

void setFlag(const char* name, bool value)
{
    GameVariables::setBool(HashedName(name), value);
}
