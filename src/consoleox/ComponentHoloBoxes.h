#pragma once
// The holo boxes of the component screens: the physical components of
// "Components/Physical" and the logical components of "Components/Logical".

#include "consoleox/HoloBox.h"
#include "consoleox/LogCompBrick.h"
#include "consoleox/PhysCompBrick.h"

using PhysCompBrickFactory = BrickFactoryOf<PhysCompBrick>;
using LogCompBrickFactory = BrickFactoryOf<LogCompBrick>;

class PhysicalHoloBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    bool populate(const std::string& text) override;
};

class LogicalHoloBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    bool populate(const std::string& text) override;
};
