#pragma once
// Every component name the game's screens look up in the console layouts, with the type
// they ask for: the screen managers' crucial look-ups, the per-slot labels of the point and
// weight screen, the slot widgets of the slot strings, the game handler's, countdown's and
// results screen's widgets, and the widgets the picture-in-picture views borrow.
//
// Every widget whose class exists is checked by type. The component and wiring
// picture-in-picture views are still built as screen stand-ins: for them the name is
// checked, and the stand-in's kind while it is one.

#include <string>
#include <vector>

#include "consoleui/Button.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Decorations.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/Slider.h"
#include "consoleui/AngleDial.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "consoleox/ComponentHoloBoxes.h"
#include "consoleox/LoadingIndicator.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehiclePIP.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/VehicleSlot.h"
#include "consoleox/WiringPanel.h"
#include "system/ScreenWidgetStandIn.h"

namespace manifest {

// Order is load-bearing: kindName() indexes its array by each enumerator's position, and
// byNameOnly() treats ComponentPIP and everything declared after it as name-only. A new
// class-checked kind therefore goes before ComponentPIP, with its name at the same position in
// kindName() and a case in matches().
enum class Kind {
    EditField, TextBoxUI, Button, Label, RadioMenu, DropdownList, vcColor, vcButton, vcAngle, vcRange, vcSlider,
    Ornamentation, VehicleHoloBox, PhysicalHoloBox, LogicalHoloBox, WiringPanel, VehicleSlot, VehiclePreview,
    VehiclePIP, ScenarioPIP, LoadingIndicator,
    // Checked by name (and stand-in kind) only.
    ComponentPIP, WiringPIP,
};

// One expected look-up: the exact component name, the kind it must have, and a display-only tag of
// who asks for it.
struct Entry {
    std::string name;
    Kind kind;
    // Points at string literals with static storage, so copies of an Entry never own or free it.
    const char* who; // the screen that looks it up
};

inline const char* kindName(Kind k)
{
    // Twenty-three names, one per enumerator in declaration order, e.g. Kind::Label has position 3
    // and yields "Label".
    static const char* const names[] = {"EditField", "TextBoxUI", "Button", "Label", "RadioMenu", "DropdownList",
                                        "vcColor", "vcButton", "vcAngle", "vcRange", "vcSlider", "Ornamentation",
                                        "VehicleHoloBox", "PhysicalHoloBox", "LogicalHoloBox", "WiringPanel",
                                        "VehicleSlot", "VehiclePreview", "VehiclePIP", "ScenarioPIP",
                                        "LoadingIndicator", "ComponentPIP", "WiringPIP"};
    return names[static_cast<int>(k)];
}

// Relies on enum order: only ComponentPIP and WiringPIP compare greater than or equal to
// ComponentPIP.
inline bool byNameOnly(Kind k) { return k >= Kind::ComponentPIP; }

// Whether the component is of the kind: a cast where the class exists; otherwise a stand-in
// of that kind, or any component once the real class replaces it.
inline bool matches(ConsoleComponent* c, Kind k)
{
    // A missing component fails for every kind, including name-only ones, so a lookup that found
    // nothing is always reported.
    if (c == nullptr)
        return false;
    switch (k) {
    case Kind::EditField: return dynamic_cast<EditField*>(c) != nullptr;
    case Kind::TextBoxUI: return dynamic_cast<TextBoxUI*>(c) != nullptr;
    case Kind::Button: return dynamic_cast<::Button*>(c) != nullptr;
    case Kind::Label: return dynamic_cast<Label*>(c) != nullptr;
    case Kind::RadioMenu: return dynamic_cast<RadioMenu*>(c) != nullptr;
    case Kind::DropdownList: return dynamic_cast<DropdownList*>(c) != nullptr;
    case Kind::vcColor: return dynamic_cast<vcColor*>(c) != nullptr;
    case Kind::vcButton: return dynamic_cast<vcButton*>(c) != nullptr;
    case Kind::vcAngle: return dynamic_cast<vcAngle*>(c) != nullptr;
    case Kind::vcRange: return dynamic_cast<vcRange*>(c) != nullptr;
    case Kind::vcSlider: return dynamic_cast<vcSlider*>(c) != nullptr;
    case Kind::Ornamentation: return dynamic_cast<Ornamentation*>(c) != nullptr;
    case Kind::VehicleHoloBox: return dynamic_cast<::VehicleHoloBox*>(c) != nullptr;
    case Kind::PhysicalHoloBox: return dynamic_cast<::PhysicalHoloBox*>(c) != nullptr;
    case Kind::LogicalHoloBox: return dynamic_cast<::LogicalHoloBox*>(c) != nullptr;
    case Kind::WiringPanel: return dynamic_cast<::WiringPanel*>(c) != nullptr;
    case Kind::VehicleSlot: return dynamic_cast<::VehicleSlot*>(c) != nullptr;
    case Kind::VehiclePreview: return dynamic_cast<::VehiclePreview*>(c) != nullptr;
    case Kind::VehiclePIP: return dynamic_cast<::VehiclePIP*>(c) != nullptr;
    case Kind::ScenarioPIP: return dynamic_cast<::ScenarioPIP*>(c) != nullptr;
    case Kind::LoadingIndicator: return dynamic_cast<::LoadingIndicator*>(c) != nullptr;
    // Only ComponentPIP and WiringPIP reach here, since each other enumerator has its own case
    // above.
    default: break;
    }
    auto* standIn = dynamic_cast<ScreenWidgetStandIn*>(c);
    return standIn == nullptr || standIn->getKind() == kindName(k);
}

// Appends the widgets of one inspector property slot, each named base plus a suffix. For base
// "InspectorPropertySlot2" with both flags set this gives eight entries:
// "InspectorPropertySlot2NameField", then the six control suffixes in order, then
// "InspectorPropertySlot2Ornament"; with both flags off it gives only the six.
inline void addPropertySlot(std::vector<Entry>& out, const std::string& base, bool withNameField, bool withOrnament)
{
    if (withNameField)
        out.push_back({base + "NameField", Kind::EditField, "WiringScreenManager"});
    // The suffix list fixes both the order of the appended entries and the kind each suffix must
    // have.
    for (const auto& [part, kind] : std::vector<std::pair<const char*, Kind>>{{"VCAngle", Kind::vcAngle},
                                                                              {"VCRange", Kind::vcRange},
                                                                              {"VCSlider", Kind::vcSlider},
                                                                              {"EditField", Kind::EditField},
                                                                              {"VCButton", Kind::vcButton},
                                                                              {"VCColor", Kind::vcColor}})
        out.push_back({base + part, kind, "WiringScreenManager"});
    // The tag marks the ornament as optional for readers of a failure message; matches() still
    // requires an Ornamentation.
    if (withOrnament)
        out.push_back({base + "Ornament", Kind::Ornamentation, "WiringScreenManager (optional)"});
}

// The labels of one slot layout's teams and slots, as the point and weight screen names them.
inline void addSlotLayout(std::vector<Entry>& out, const std::string& layout, const std::vector<int>& slotsPerTeam)
{
    // t counts from zero, but team numbers in names start at 1.
    for (std::size_t t = 0; t < slotsPerTeam.size(); ++t) {
        const std::string team = std::to_string(t + 1);
        // Slots are numbered 1 through the team's count; a count of zero adds only the two team
        // labels below.
        for (int s = 1; s <= slotsPerTeam[t]; ++s) {
            const std::string tail = team + "_" + std::to_string(s);
            // Three entries per slot. For layout "B" with {1, 1} the loop yields "B_Slot_1_1",
            // "B_SlotName_1_1", "B_SlotPointWeight_1_1", "B_SlotTeamPoint_1",
            // "B_SlotTeamWeight_1", then the same five for team 2: ten entries in all.
            out.push_back({layout + "_Slot_" + tail, Kind::VehicleSlot, "MatchMaker"});
            out.push_back({layout + "_SlotName_" + tail, Kind::Label, "PointWeightManager (optional)"});
            out.push_back({layout + "_SlotPointWeight_" + tail, Kind::Label, "PointWeightManager"});
        }
        out.push_back({layout + "_SlotTeamPoint_" + team, Kind::Label, "PointWeightManager"});
        out.push_back({layout + "_SlotTeamWeight_" + team, Kind::Label, "PointWeightManager"});
    }
}

// Function-local static: the lambda runs on the first call only, and every caller gets the same
// unchanging vector by reference.
inline const std::vector<Entry>& entries()
{
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {
            // Login and options (OptionsQuit).
            {"UserList", Kind::DropdownList, "LoginScreenManager"},
            {"vehicleHB", Kind::VehicleHoloBox, "LoginScreenManager, VehicleScreenManager"},
            {"NewUserEditField", Kind::EditField, "LoginScreenManager"},
            {"CDVolumeSlider", Kind::vcSlider, "OptionsScreenManager"},
            {"FXVolumeSlider", Kind::vcSlider, "OptionsScreenManager"},
            {"GammaSlider", Kind::vcSlider, "OptionsScreenManager"},
            // Scenario screen and its groups.
            {"ScenarioName", Kind::EditField, "ScenarioScreenManager"},
            {"ScenarioDescription", Kind::TextBoxUI, "ScenarioScreenManager"},
            {"VehicleButton", Kind::Button, "ScenarioScreenManager"},
            {"ComponentButton", Kind::Button, "ScenarioScreenManager, VehicleScreenManager"},
            {"WiringButton", Kind::Button, "ScenarioScreenManager, VehicleScreenManager"},
            {"VehicleScenarioNameLabel", Kind::Label, "ScenarioScreenManager"},
            {"ComponentScenarioNameLabel", Kind::Label, "ScenarioScreenManager"},
            {"WiringScenarioNameLabel", Kind::Label, "ScenarioScreenManager"},
            {"BattleRadioMenu", Kind::RadioMenu, "ScenarioGroup"},
            {"MiscRadioMenu", Kind::RadioMenu, "ScenarioGroup"},
            {"RaceRadioMenu", Kind::RadioMenu, "ScenarioGroup"},
            {"SportsRadioMenu", Kind::RadioMenu, "ScenarioGroup"},
            {"TutorialRadioMenu", Kind::RadioMenu, "ScenarioGroup"},
            {"ScenarioPIP", Kind::ScenarioPIP, "(scenario preview)"},
            // Vehicle screen.
            {"vehicleHBPickRow", Kind::DropdownList, "VehicleScreenManager (holo screen)"},
            {"VehicleName", Kind::EditField, "VehicleScreenManager"},
            {"VehicleDescription", Kind::TextBoxUI, "VehicleScreenManager"},
            {"DeleteVehicle", Kind::Button, "VehicleScreenManager"},
            {"ClearSlot", Kind::Button, "VehicleScreenManager"},
            {"ComponentVehicleNameLabel", Kind::Label, "VehicleScreenManager"},
            {"WiringVehicleNameLabel", Kind::Label, "VehicleScreenManager"},
            {"VehiclePIP", Kind::VehiclePIP, "(vehicle preview)"},
            // Component screen.
            {"physHB", Kind::PhysicalHoloBox, "ComponentScreenManager (holo screen)"},
            {"physHBPickRow", Kind::DropdownList, "ComponentScreenManager (holo screen)"},
            {"PhysCompName", Kind::EditField, "ComponentScreenManager"},
            {"PhysCompDescription", Kind::TextBoxUI, "ComponentScreenManager"},
            {"CSSNameDescPointsAndWeightLabel", Kind::Label, "ComponentScreenManager"},
            {"DeleteComponent", Kind::Button, "ComponentScreenManager"},
            {"VehiclePreview", Kind::VehiclePreview, "WiringPIP"},
            {"ComponentPIP", Kind::ComponentPIP, "(wiring panel preview)"},
            // Wiring screen.
            {"logHB", Kind::LogicalHoloBox, "WiringScreenManager (holo screen)"},
            {"logHBPickRow", Kind::DropdownList, "WiringScreenManager (holo screen)"},
            {"WiringPanel", Kind::WiringPanel, "WiringScreenManager, ComponentPIP"},
            {"WiringPanelMode", Kind::vcColor, "WiringScreenManager"},
            {"WSNameDescPointsAndWeightLabel", Kind::Label, "WiringScreenManager"},
            {"HBWiringNameEditBox", Kind::EditField, "WiringScreenManager"},
            {"HBWiringDescTextBox", Kind::TextBoxUI, "WiringScreenManager"},
            {"InspectorWiringNameEditField", Kind::EditField, "WiringScreenManager"},
            {"InspectorWireEventLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireDestLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireDestEffectLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireSourceLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireSourcePropertyLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireSourceValueLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireSourceToLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireSourceSourceLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireDestName", Kind::EditField, "WiringScreenManager"},
            {"InspectorWireSourceName", Kind::EditField, "WiringScreenManager"},
            {"InspectorWireEventName", Kind::DropdownList, "WiringScreenManager"},
            {"InspectorWireDestPropertyName", Kind::DropdownList, "WiringScreenManager"},
            {"InspectorWireSourcePropertyName", Kind::DropdownList, "WiringScreenManager"},
            {"InspectorWireColor", Kind::vcColor, "WiringScreenManager"},
            {"InspectorWireColorLabel", Kind::Label, "WiringScreenManager"},
            {"InspectorWireOrnament", Kind::Ornamentation, "WiringScreenManager"},
            {"InspectorWireSourcePropertyButton", Kind::vcButton, "WiringScreenManager"},
            {"InspectorWireSourceValueButton", Kind::vcButton, "WiringScreenManager"},
            {"WiringPIP", Kind::WiringPIP, "(vehicle preview zoom)"},
            // Go and the limits.
            {"GoButton", Kind::Button, "GoManager"},
            {"CSSVehiclePointWeightAndLimitsLabel", Kind::Label, "PointWeightManager"},
            {"WSVehiclePointWeightAndLimitsLabel", Kind::Label, "PointWeightManager"},
            {"LoadingIndicator", Kind::LoadingIndicator, "(loading)"},
            // Help overlay.
            {"HelpLayoutComponentName", Kind::DropdownList, "HelpScreenManager"},
            {"HelpLayoutIcon", Kind::vcButton, "HelpScreenManager"},
            {"HelpLayoutCloseButton", Kind::Button, "HelpScreenManager"},
            {"HelpLayoutNextPageButton", Kind::Button, "HelpScreenManager"},
            {"HelpLayoutTextField", Kind::TextBoxUI, "HelpScreenManager"},
            {"HelpLayoutGraphic", Kind::vcButton, "HelpScreenManager"},
            // In game, countdown and results.
            {"InGameScenarioMessageText", Kind::TextBoxUI, "GameHandler"},
            {"CountdownButton", Kind::vcButton, "Countdown"},
            {"EndGameScenarioMessageText", Kind::TextBoxUI, "World::showResults"},
            {"EndGameWinLoseTieButton", Kind::vcButton, "World::showResults"},
            {"EndGameLayoutReplayButton", Kind::Button, "World::showResults"},
            {"EndGameLayoutRestartButton", Kind::Button, "World::showResults"},
            {"EndGameLayoutBackToScenarioButton", Kind::Button, "World::showResults"},
        };
        // Four inspector property slots with name field and ornament: eight entries each,
        // thirty-two in all.
        for (int n = 1; n <= 4; ++n)
            addPropertySlot(t, "InspectorPropertySlot" + std::to_string(n), true, true);
        // The wire source value reuses the six control suffixes without name field or ornament,
        // e.g. "InspectorWireSourceValueVCSlider".
        addPropertySlot(t, "InspectorWireSourceValue", false, false);
        // "M" with one team of one slot adds five entries; "B" adds ten. Both prefixes also appear
        // among consoleModes().
        addSlotLayout(t, "M", {1});
        addSlotLayout(t, "B", {1, 1});
        return t;
    }();
    return table;
}

// The roots and the mode names of the console root, as the console and the screens switch
// them (exact case).
inline const std::vector<std::string>& roots()
{
    // Five root names compared with exact case.
    static const std::vector<std::string> names = {"HelpLayout", "InGameLayout", "EndGameLayout", "CountdownLayout",
                                                   "ConsoleLayout"};
    return names;
}

inline const std::vector<std::string>& consoleModes()
{
    // Thirteen mode names the console root switches between; "M" and "B" are the slot layouts
    // whose labels entries() generates.
    static const std::vector<std::string> names = {
        "OptionsQuit",        "Main",           "ScenarioMode",       "VehicleMode",        "WiringMode",
        "ComponentMode",      "BattleScenarioMode", "MiscScenarioMode", "RaceScenarioMode", "SportsScenarioMode",
        "TutorialScenarioMode", "M",            "B"};
    return names;
}

} // namespace manifest
