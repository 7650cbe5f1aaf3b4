// Slot strings of arbitrary bytes (a scenario script's "setupVehicleSelectionScreen")
// parsed over a console tree with slot widgets of layout "M", then the point and weight
// labels refreshed over the records they made.

#include <string>

#include "FuzzSupport.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Label.h"

namespace {

// Builds one "Console" root whose mode "M" holds 24 vehicle slot widgets, teams 1 to 8 with slots
// 1 to 3, named "M_Slot_<team>_<slot>". It also adds the point and weight labels of team 1's first
// slot, team 1's totals and the limits label, so that a refresh has widgets to write into.
void buildTree()
{
    ComponentTree& tree = ComponentTree::getInstance();
    tree.addRoot("Console", true);
    RCPtr<RegionMode> mode = tree.getCurrentRoot()->setModeNamed("M");
    for (int team = 1; team <= 8; ++team) {
        for (int slot = 1; slot <= 3; ++slot) {
            RCPtr<ConsoleComponent> widget(new VehicleSlot(team, slot));
            widget->setName("M_Slot_" + std::to_string(team) + "_" + std::to_string(slot));
            widget->setSize(900, 340);
            mode->addComponent(widget);
        }
    }
    for (const char* name : {"M_SlotPointWeight_1_1", "M_SlotTeamPoint_1", "M_SlotTeamWeight_1",
                             "CSSVehiclePointWeightAndLimitsLabel"}) {
        RCPtr<ConsoleComponent> label(new Label("", Label::CenterX, Color(13)));
        label->setName(name);
        mode->addComponent(label);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    // The static initializer builds the tree once per process, and every later input parses its
    // slots over that same tree.
    static const bool built = [] {
        buildTree();
        return true;
    }();
    (void)built;
    MatchMaker& maker = *MatchMaker::getInstance();
    // The scenario path is fixed, so every input is parsed under the same scenario name.
    maker.setScenarioPath("Scenarios/s_Fuzz.vmf");
    maker.initSlotsFromString(std::string(reinterpret_cast<const char*>(data), size));
    // The labels are refreshed from the slot records that the parse just made, whatever the input
    // left in them.
    PointWeightManager::getInstance()->refresh();
    int32_t team = 0, slot = 0;
    // The vehicle name is read only when the match maker reports a current slot, since an input
    // may produce none.
    if (maker.getCurrentSlot(team, slot))
        (void)maker.getSlotVehicleName(team, slot);
    return 0;
}
