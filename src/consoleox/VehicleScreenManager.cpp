/*
 * Runs the vehicle screen. It finds its named layout components, then turns a slot selection or a
 * holo-box brick pick into the shown name and description and switches editing on or off. The two
 * decoders also serve the vehicle view, and decoding a slot selection makes that slot current in
 * the MatchMaker. While editing is on, a change to the name field renames the current vehicle and
 * a change to the description field stores it. The delete command removes the selected user
 * vehicle's files and empties every slot using it.
 */
#include "consoleox/VehicleScreenManager.h"

#include <strings.h>

#include "consoleox/HoloBoxBrick.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleBrick.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/assets/AssetTree.h"
#include "util/assets/PackedFile.h"

namespace {

// The text travels in the event's string field, which the handlers here read as e.s.
void postScreenEvent(int32_t type, const std::string& sender = {}, const std::string& text = {})
{
    event::EventQueue::post(event::Event(type, sender, {}, 0, 0, 0, 0, 0.0f, text));
}

// Whether the path names a class file of the current user's own vehicles: "Vehicles/" +
// user + "/" + name + ".vmf", the name without folders.
bool isOwnVehicleClass(const std::string& path)
{
    const std::string& user = UserRecord::getInstance()->getCurrentUserName();
    const std::string prefix = "Vehicles/" + user + "/";
    const std::string suffix = ".vmf";
    // The length check leaves at least one character for the name.
    if (user.empty() || path.size() <= prefix.size() + suffix.size())
        return false;
    // Prefix and suffix are compared without regard to case.
    if (::strncasecmp(path.c_str(), prefix.c_str(), prefix.size()) != 0 ||
        ::strcasecmp(path.c_str() + path.size() - suffix.size(), suffix.c_str()) != 0)
        return false;
    const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    // The name must not reach into another folder: "Vehicles/<user>/Tank.VMF" gives "Tank" and
    // passes, while "Vehicles/<user>/a/b.vmf" gives "a/b" and fails.
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// The deleted class can be neither saved nor loaded: every slot holding it is emptied, its
// widget's entry showing no vehicle.
void emptySlotsHolding(const std::string& path)
{
    // The path without its four-character extension, since a slot may name the vehicle either way;
    // both forms are compared without regard to case.
    const std::string className = path.substr(0, path.size() - 4);
    MatchMaker& matchMaker = *MatchMaker::getInstance();
    bool emptied = false;
    for (MatchSlot& record : matchMaker.getSlots()) {
        if (::strcasecmp(record.vehicleName.c_str(), path.c_str()) != 0 &&
            ::strcasecmp(record.vehicleName.c_str(), className.c_str()) != 0)
            continue;
        matchMaker.clearSlot(&record);
        if (record.slotComponent != nullptr) {
            record.slotComponent->setCurrentVehicleName("");
            record.slotComponent->setCurrentVehicleType(UnofficialVehicle);
            record.slotComponent->setStatus(UnofficialVehicle);
        }
        emptied = true;
    }
    // Points and weights are refreshed, and the manager notified, only once, however many slots
    // were emptied.
    if (emptied) {
        PointWeightManager::getInstance()->refresh();
        postScreenEvent(event::GoManagerChangeNotify);
    }
}

std::string withExtension(const std::string& classPath, const char* extension)
{
    // Swaps the last four characters: "Tank.vmf" with ".wst" gives "Tank.wst".
    return classPath.substr(0, classPath.size() - 4) + extension;
}

} // namespace

// The holo box name passed to the base is the same name looked up below.
VehicleScreenManager::VehicleScreenManager() : HoloScreenManager("vehicleHB") {}

bool VehicleScreenManager::findLayoutComponents()
{
    // A failed base lookup stops before these names are searched; handleEvent calls this on every
    // event and ignores the result.
    if (!HoloScreenManager::findLayoutComponents())
        return false;
    ComponentTree& tree = ComponentTree::getInstance();
    tree.crucialComponentPtrWithName("VehicleName", mNameField);
    tree.crucialComponentPtrWithName("VehicleDescription", mDescriptionField);
    tree.crucialComponentPtrWithName("ComponentButton", mComponentButton);
    tree.crucialComponentPtrWithName("WiringButton", mWiringButton);
    tree.crucialComponentPtrWithName("DeleteVehicle", mDeleteButton);
    tree.crucialComponentPtrWithName("ClearSlot", mClearSlotButton);
    tree.crucialComponentPtrWithName("ComponentVehicleNameLabel", mComponentNameLabel);
    tree.crucialComponentPtrWithName("WiringVehicleNameLabel", mWiringNameLabel);
    tree.crucialComponentPtrWithName("vehicleHB", mHoloBox);
    return true;
}

// Fields and controls -----------------------------------------------------------------------

void VehicleScreenManager::showVehicleName(const std::string& name)
{
    if (mNameField != nullptr)
        mNameField->setText(name);
    if (mComponentNameLabel != nullptr)
        mComponentNameLabel->setText(name);
    if (mWiringNameLabel != nullptr)
        mWiringNameLabel->setText(name);
    // The name field and both labels change together, and the point and weight totals follow.
    PointWeightManager::getInstance()->refresh();
}

void VehicleScreenManager::showDescription(const std::string& description)
{
    if (mDescriptionField == nullptr)
        return;
    // The edit component turns each "|" into a line break.
    mDescriptionField->setText(description);
    mDescriptionField->rewrap(0, -1);
}

void VehicleScreenManager::clearFields()
{
    if (mNameField != nullptr)
        mNameField->setText("");
    if (mDescriptionField != nullptr)
        mDescriptionField->setText("");
}

void VehicleScreenManager::enableEditing() { setEditing(true); }

void VehicleScreenManager::disableEditing() { setEditing(false); }

// mEditingEnabled also gates the name and description handling at the end of handleEvent.
void VehicleScreenManager::setEditing(bool on)
{
    for (Button* button : {mComponentButton, mWiringButton})
        if (button != nullptr)
            button->setEnabled(on);
    if (mNameField != nullptr)
        mNameField->setEditable(on);
    if (mDescriptionField != nullptr)
        mDescriptionField->setEditable(on);
    mEditingEnabled = on;
}

// Events ---------------------------------------------------------------------------------------

bool decodeSlotVehicleSelected(const event::Event& e, std::string& name, std::string& description,
                               VehicleSlot*& widget)
{
    VehicleSlot* slot = nullptr;
    // A zero index, or a sender that is not a slot component, rejects the event.
    if (e.type != event::SlotVehicleSelected || e.i == 0 || e.sender.empty() ||
        !ComponentTree::getInstance().componentPtrWithName(e.sender, slot))
        return false;
    MatchMaker& matchMaker = *MatchMaker::getInstance();
    // The index packs the slot's two numbers one per byte: 0x0203 selects (2, 3). This manager and
    // the vehicle view both decode the same event, and each sets the same slot.
    matchMaker.setCurrentSlot((e.i >> 8) & 0xff, e.i & 0xff);
    name = matchMaker.getCurrentVehicleName();
    description = matchMaker.getCurrentVehicleDescription();
    widget = slot;
    return true;
}

bool decodeVehicleBrickPicked(const event::Event& e, std::string& name, std::string& description,
                              VehicleBrick*& brick)
{
    VehicleBrick* picked = nullptr;
    if (e.type != event::MajorChange || e.sender.empty() ||
        !ComponentTree::getInstance().componentPtrWithName(e.sender, picked))
        return false;
    int32_t points = 0;
    int32_t weight = 0;
    // Points and weight are filled in but not used.
    HoloBoxBrick::getInfo(e, name, description, points, weight);
    brick = picked;
    return true;
}

bool VehicleScreenManager::handleEvent(const event::Event& e)
{
    findLayoutComponents();
    std::string name;
    std::string description;
    VehicleSlot* widget = nullptr;
    VehicleBrick* brick = nullptr;
    // The highlight moves to the chosen slot, and editing follows whether that slot can be edited.
    if (decodeSlotVehicleSelected(e, name, description, widget)) {
        showVehicleName(name);
        showDescription(description);
        if (mCurrentSlotWidget != nullptr)
            mCurrentSlotWidget->setHighlighted(false);
        mCurrentSlotWidget = widget;
        widget->setHighlighted(true);
        if (widget->isEditable())
            enableEditing();
        else
            disableEditing();
        postScreenEvent(event::HBVehicleSelectedUI);
    } else if (decodeVehicleBrickPicked(e, name, description, brick)) {
        // A pick shows the name in the field only, not in the labels. It turns editing off and
        // leaves no slot current on this screen.
        if (mNameField != nullptr)
            mNameField->setText(name);
        showDescription(description);
        disableEditing();
        if (mCurrentSlotWidget != nullptr)
            mCurrentSlotWidget->setHighlighted(false);
        mCurrentSlotWidget = nullptr;
        postScreenEvent(event::SlotVehicleSelectedUI, {}, name);
        postScreenEvent(event::HelpSelection, "Vehicle", name);
    } else {
        switch (e.type) {
        case event::DoClearVehicleSlot:
            MatchMaker::getInstance()->suspendCurrentSlot();
            MatchMaker::getInstance()->dropSuspendedSlot();
            // At once: the point and weight totals of the slot are zeroed before we go on.
            event::EventQueue::processEvent(event::Event(event::CurrentVehicleSlotCleared));
            clearFields();
            disableEditing();
            break;
        case event::CurrentVehicleSlotCleared:
        case event::LoginUserChanged:
            clearFields();
            disableEditing();
            break;
        case event::DoDeleteUserVehicle: deleteSelectedVehicle(); break;
        case event::SetConsoleMode:
            // Entering the vehicle screen saves and compiles the designs changed elsewhere.
            if (e.s == "VehicleMode")
                MatchMaker::getInstance()->saveAllEditableVehicles();
            break;
        // Only events that none of the cases take go to the base class; slot and brick events
        // never reach it.
        default: HoloScreenManager::handleEvent(e); break;
        }
    }
    // Runs after the dispatch for every event. The name field's text arrives in e.s, while the
    // description is read back from its field.
    if (mEditingEnabled && e.type == event::MajorChange) {
        if (mNameField != nullptr && e.sender == mNameField->getName())
            renameFromField(e.s);
        else if (mDescriptionField != nullptr && e.sender == mDescriptionField->getName())
            storeDescription();
    }
    return false;
}

void VehicleScreenManager::deleteSelectedVehicle()
{
    // Nothing is deleted unless a brick below the chassis row is selected.
    if (mHoloBox == nullptr || !mHoloBox->isSelectionBelowFirstRow())
        return;
    const std::string& selection = mHoloBox->getSelectionName();
    const std::size_t colon = selection.find(": ");
    // The path follows the first ": " of the selection name; without one it stays empty, and the
    // check below refuses it.
    const std::string path = colon == std::string::npos ? std::string() : selection.substr(colon + 2);
    // Only the player's own class files go; any other path a brick may carry stays.
    if (!isOwnVehicleClass(path)) {
        ErrorLog::error("VehicleScreenManager::deleteSelectedVehicle(): %s is not a vehicle of the current user, "
                        "not deleted.\n",
                        path.c_str());
        return;
    }
    // Built before the files are deleted and processed last, synchronously, so the holo box
    // removes the brick its selection still points at.
    const event::Event deleted(event::UserVehicleDeleted, {}, {}, 0, 0, 0, 0, 0.0f, path);
    // The class file and the ".wst" and ".qel" files beside it are deleted from the asset base
    // directory.
    const std::string file = AssetTree::getInstance().getBaseDirectory() + "/" + path;
    PackedFile::deleteFile(file);
    PackedFile::deleteFile(withExtension(file, ".wst"));
    PackedFile::deleteFile(withExtension(file, ".qel"));
    // Slots are emptied before the holo box hears of the deletion.
    emptySlotsHolding(path);
    clearFields();
    disableEditing();
    event::EventQueue::processEvent(deleted);
}

void VehicleScreenManager::renameFromField(const std::string& typed)
{
    MatchMaker& matchMaker = *MatchMaker::getInstance();
    // Typing the current name again changes nothing.
    if (typed == matchMaker.getCurrentVehicleName())
        return;
    // Read before the rename: the "old,new" text posted below lets the holo box drop the old brick
    // and the vehicle view take up the new name.
    const std::string oldPath = matchMaker.getCurrentVehicleClassName();
    const std::string unique = matchMaker.makeUniqueVehicleName("chassis", typed);
    // The field shows the unique form when it differs from what was typed.
    if (unique != typed && mNameField != nullptr)
        mNameField->setText(unique);
    // On a failed rename no labels change and no events go out, though the field may already show
    // the unique name.
    if (!matchMaker.renameCurrentVehicle(unique))
        return;
    showVehicleName(unique);
    postScreenEvent(event::VehicleRenamedUI);
    postScreenEvent(event::UserVehicleRenamed, {}, oldPath + "," + unique);
}

void VehicleScreenManager::storeDescription()
{
    // The field's text is read here; the event's text is not used.
    std::string typed = mDescriptionField->getText();
    // The text box ends its last line with a break; kept, every edit would add an empty line.
    while (!typed.empty() && (typed.back() == '\n' || typed.back() == '\r'))
        typed.pop_back();
    std::string text;
    for (char c : typed) {
        if (c == '\r')
            continue; // a soft break of the word wrap
        // Line breaks are stored as "|" and double quotes as single ones: "Fast\nsays \"hi\"\n" is
        // trimmed and stored as "Fast|says 'hi'".
        text += c == '\n' ? '|' : (c == '"' ? '\'' : c);
    }
    MatchMaker::getInstance()->setCurrentDescription(text);
}
