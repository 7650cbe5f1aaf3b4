/*
 * Holds the shipped vehicle designs and turns one of them into a WiringState. defaultVehicles
 * builds its table once, in a function-local static, and returns a reference to it. buildDesign
 * walks a design's parts first. For each part it takes a fresh named copy of the class from the
 * ShippedCatalogue, places physical parts on the chassis grid and adds logical parts to the list.
 * Only then does it add the wires, finding their ends through the ids it recorded for the part
 * names. chassisModel maps a chassis class to its model path.
 */
#include "DefaultVehicles.h"

#include <cctype>
#include <map>

#include "wiring/WiringState.h"

namespace wstgen {

// Seven classes sit under Physical and nine under Logical. ShippedCatalogue::add uses the
// "/Physical/" segment to pick the proxy kind, and the last path element is the class name that
// DesignPart.className matches.
const char* const kComponentClasses[16] = {
    "Components/Physical/MediumEngine", "Components/Physical/Steering",   "Components/Physical/Thruster",
    "Components/Physical/RocketLauncher", "Components/Physical/MediumRadar", "Components/Physical/TrackSensor",
    "Components/Physical/BumpSensor",   "Components/Logical/Timer",        "Components/Logical/LoopTimer",
    "Components/Logical/LogicalAND",    "Components/Logical/LogicalNAND",  "Components/Logical/Add",
    "Components/Logical/Comparator",    "Components/Logical/ModeSwitch",   "Components/Logical/Broadcast",
    "Components/Logical/Filter_IFF",
};

const std::vector<DefaultVehicle>& defaultVehicles()
{
    // Parts list class, name, physical, x, y, facing and initial values; logical parts carry x and
    // y of 0. Wires list name, source, event, dest, property, type, value, sourceProp and colour.
    // DemoBot's "spotted" wire copies the radar's target into the iff's target on contact.
    // SumoBot's "turn" wire sets the steering angle to 45 when the edge sensor reports offTrack.
    static const std::vector<DefaultVehicle> vehicles = {
        {"DemoBot", "WheelM", "DemoBot: drives slowly and fires rockets at any foe its radar finds.",
         {
             {"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "30"}}},
             {"Steering", "steering", true, -0.25f, 0.1f, 'n', {{"angle", "10"}}},
             {"RocketLauncher", "launcher", true, 0.0f, 0.05f, 'n', {}},
             {"MediumRadar", "radar", true, 0.175f, 0.125f, 'n', {{"range", "20"}}},
             {"Filter_IFF", "iff", false, 0, 0, 'n', {}},
             {"LoopTimer", "clock", false, 0, 0, 'n', {{"period", "1"}}},
         },
         {
             {"spotted", "radar", "contact", "iff", "target", 'c', "", "target", 0},
             {"lost", "radar", "clear", "iff", "target", 'c', "", "target", 0},
             {"recheck", "clock", "tick", "iff", "check", 's', "", "", 0},
             {"shoot", "iff", "foe", "launcher", "fire", 's', "", "", 0},
         }},
        {"SumoBot", "WheelM", "SumoBot: pushes at full throttle and turns back when it leaves the ring.",
         {
             {"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "100"}}},
             {"Steering", "steering", true, -0.25f, 0.1f, 'n', {}},
             {"TrackSensor", "edge", true, 0.25f, -0.15f, 'n', {}},
             {"BumpSensor", "bumper", true, 0.25f, -0.05f, 'n', {}},
         },
         {
             {"turn", "edge", "offTrack", "steering", "angle", 's', "45", "", 0},
             {"straight", "edge", "onTrack", "steering", "center", 's', "", "", 0},
             {"push", "bumper", "bumped", "engine", "throttle", 's', "100", "", 0},
         }},
        {"RaceBot", "WheelM", "RaceBot: keeps to the track between its two sensors, steering back from the edge.",
         {
             {"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "50"}}},
             {"Steering", "steering", true, -0.25f, 0.1f, 'n', {}},
             {"TrackSensor", "leftEye", true, 0.25f, 0.15f, 'n', {}},
             {"TrackSensor", "rightEye", true, 0.25f, -0.15f, 'n', {}},
         },
         {
             {"toRight", "leftEye", "offTrack", "steering", "angle", 's', "-10", "", 0},
             {"leftOn", "leftEye", "onTrack", "steering", "center", 's', "", "", 0},
             {"toLeft", "rightEye", "offTrack", "steering", "angle", 's', "10", "", 0},
             {"rightOn", "rightEye", "onTrack", "steering", "center", 's', "", "", 0},
         }},
        {"TutorBot", "WheelM", "TutorBot: the tutorial's vehicle. A loop timer sets the engine's throttle.",
         {
             {"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {}},
             {"LoopTimer", "clock", false, 0, 0, 'n', {{"period", "0.5"}}},
             {"ModeSwitch", "modes", false, 0, 0, 'n', {{"mode", "1"}}},
             {"Broadcast", "hello", false, 0, 0, 'n', {{"message", "TutorBot is rolling"}}},
         },
         {
             {"go", "clock", "tick", "engine", "throttle", 's', "60", "", 0},
             {"greet", "clock", "tick", "hello", "show", 's', "", "", 1},
             {"arm", "clock", "tick", "modes", "apply", 's', "", "", 0},
             {"quiet", "hello", "shown", "modes", "reset", 's', "", "", 0},
         }},
    };
    return vehicles;
}

// Lower-cases byte by byte, so "WheelM" gives "models/wheelm.cob"; the unsigned char cast keeps
// tolower defined for negative char values.
std::string chassisModel(const std::string& chassis)
{
    std::string model = chassis;
    for (char& c : model)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "models/" + model + ".cob";
}

bool buildDesign(const DefaultVehicle& vehicle, const ShippedCatalogue& catalogue, WiringState& state,
                 std::string& error)
{
    // Maps each part name to its id in the state; if a name repeats, only the last part's id is
    // kept for wiring.
    std::map<std::string, int32_t> ids;
    // Parts stack down the panel in the order listed, 0.15 apart, so the third part sits at y 0.1
    // + 0.3 = 0.4.
    float panelY = 0.0f;
    for (const DesignPart& part : vehicle.parts) {
        ComponentProxy* stored = nullptr;
        if (part.physical) {
            // The catalogue returns a named copy with a fresh id. The build fails if the copy has
            // no class name or if the state refuses it at (x, y).
            PhysicalProxy proxy = catalogue.physical(part.className, part.name);
            proxy.setFacing(part.facing);
            if (proxy.getClassName().empty() || !state.addGridComponent(part.x, part.y, proxy)) {
                error = std::string("cannot place ") + part.name;
                return false;
            }
            // The local proxy ends with this block, so the entry to configure is fetched back from
            // the state by its id.
            stored = state.getProxyByID(proxy.getId());
        } else {
            LogicalProxy proxy = catalogue.logical(part.className, part.name);
            if (proxy.getClassName().empty()) {
                error = std::string("no class ") + part.className;
                return false;
            }
            stored = &state.addLogicalProxy(proxy);
        }
        if (stored == nullptr) {
            error = std::string("lost ") + part.name;
            return false;
        }
        stored->setPanelPosition(0.1f, 0.1f + panelY);
        panelY += 0.15f;
        // Any unknown property or rejected value stops the build, and the parts already added stay
        // in the state.
        for (const auto& [property, value] : part.values) {
            ComponentProperty* p = stored->getProperty(property);
            if (p == nullptr || !p->setValue(value, false)) {
                error = std::string(part.name) + ": bad value for " + property;
                return false;
            }
        }
        ids[part.name] = stored->getId();
    }
    // Wires are added only after all parts, so both ends can be found in ids whatever order the
    // parts are listed in.
    for (const DesignWire& w : vehicle.wires) {
        if (ids.count(w.source) == 0 || ids.count(w.dest) == 0) {
            error = std::string("wire ") + w.name + " names a missing part";
            return false;
        }
        LogicalWire& wire = state.newWire(ids[w.source], ids[w.dest], w.type);
        wire.setName(w.name);
        wire.setSourceEvent(w.event);
        wire.setDestProp(w.property);
        // Only 'c' copies a source property. Every other type is treated as a set wire and gets
        // the fixed value, which may be empty, as for DemoBot's "shoot".
        if (w.type == 'c')
            wire.setSourceProp(w.sourceProp);
        else
            wire.setValue(w.value);
        wire.setWireColor(w.colour);
    }
    return true;
}

} // namespace wstgen
