/*
 * Looks the program directory up in the registry map; the user setting wins over the machine
 * setting, and an unset value gives an empty string.
 */
#include "util/assets/ProgramDirectorySetting.h"

#include "util/RegistryMap.h"

std::string readProgramDirectorySetting()
{
    auto* settings = util::RegistryMap::instance();
    const util::RegEntry& user = settings->get("user/Program_Directory");
    if (user.exists())
        return user.getString();
    const util::RegEntry& machine = settings->get("machine/Program_Directory");
    return machine.exists() ? machine.getString() : std::string();
}
