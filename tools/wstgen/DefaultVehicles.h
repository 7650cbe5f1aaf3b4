#pragma once
// The default vehicles that ship with the game, as designs: their parts, where the physical
// ones sit on the chassis (footprint centres in the chassis model's plane), the initial
// values that differ from the class's, and the wires.

#include <string>
#include <vector>

#include "ShippedCatalogue.h"

class WiringState;

namespace wstgen {

struct DesignPart {
    const char* className;
    const char* name;
    bool physical;
    float x, y;
    char facing;
    std::vector<std::pair<const char*, const char*>> values; // property, initial value
};

struct DesignWire {
    const char* name;
    const char* source;
    const char* event;
    const char* dest;
    const char* property;
    char type;              // 's' sets value, 'c' copies sourceProperty
    const char* value;      // 's' wires
    const char* sourceProp; // 'c' wires
    int32_t colour;
};

struct DefaultVehicle {
    const char* name;
    const char* chassis;
    const char* description;
    std::vector<DesignPart> parts;
    std::vector<DesignWire> wires;
};

// Every component class of the game, as <Folder>/<Class>.
extern const char* const kComponentClasses[16];

const std::vector<DefaultVehicle>& defaultVehicles();

// The chassis class's model file: "models/<chassis in lower case>.cob".
std::string chassisModel(const std::string& chassis);

// Adds the vehicle's parts, values and wires to the new design; false with the reason.
bool buildDesign(const DefaultVehicle& vehicle, const ShippedCatalogue& catalogue, WiringState& state,
                 std::string& error);

} // namespace wstgen
