/*
 * Fills each holo box with bricks of its own kind from the folder named by the prefix, then
 * returns whatever the content-change report returns.
 */
#include "consoleox/ComponentHoloBoxes.h"

bool PhysicalHoloBox::populate(const std::string& text)
{
    PhysCompBrickFactory factory;
    populateBricks("Physical", factory);
    return sendContentChange(text);
}

bool LogicalHoloBox::populate(const std::string& text)
{
    LogCompBrickFactory factory;
    populateBricks("Logical", factory);
    return sendContentChange(text);
}
