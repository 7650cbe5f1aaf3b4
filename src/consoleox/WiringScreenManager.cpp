/*
 * Keeps the wiring screen's inspector in step with the wiring panel. Selection requests from the
 * panel are confirmed first; the inspector then shows one component (its name and one property
 * slot per editable property), one wire (its name, ends, event, destination property, and a source
 * that is either a fixed value or a source property), or the summed point cost of a multiple
 * selection. Edits arriving as MajorChange events from controls whose names start with "Inspector"
 * are written straight back into the selected component or wire. For wires, each write is followed
 * by a read-back that may normalise names or choices. All controls are found by name once, on
 * creation; if any is missing, mReady stays false and handleEvent only forwards to the base class.
 */
#include "consoleox/WiringScreenManager.h"

#include "consoleox/HoloBoxBrick.h"
#include "consoleox/LogCompBrick.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/AngleDial.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Decorations.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/ListBox.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "language/LegalName.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/XMsg.h"
#include "wiring/WiringState.h"

namespace {

// Process-wide owner of the single instance, registered under ShutdownStage::Screens.
std::unique_ptr<WiringScreenManager>& wiringScreenSlot() { return util::managerSlot<WiringScreenManager, ShutdownStage::Screens>(); }

// Logs a failed consistency check and carries on; no caller stops or throws after it, so each
// caller chooses its own fallback.
void checkFailed(const char* condition) { ErrorLog::error("WiringScreenManager: check failed: %s\n", condition); }

// Whether the wire keeps its name when it is made unique among the others' names: then
// showing the wire changes nothing of it.
bool keepsItsName(const WSMWiringState& design, const LogicalWire& wire, const std::string& wanted)
{
    // makeLegalName works on a copy so that comparing it with wanted tells whether wanted was
    // already legal.
    std::string legal = wanted;
    makeLegalName(legal);
    // Three conditions must all hold: the text is the wire's current name, it is already legal,
    // and, checked below, no other wire uses it. Any edit to the field text fails the first test
    // and sends the caller down the renaming path.
    if (wanted != wire.getName() || legal != wanted)
        return false;
    // Wires are compared by address, so the wire itself is skipped and only a different wire with
    // the same name counts as a clash.
    for (int32_t i = 0; i < design.getNumWires(); ++i)
        if (const LogicalWire* other = design.getWire(i); other != &wire && other->getName() == wanted)
            return false;
    return true;
}

// Accepts null so the visibility helpers can run over whole control lists even when some lookups
// in findLayoutComponents failed.
void hide(ConsoleComponent* component, bool hidden)
{
    if (component != nullptr)
        component->setHidden(hidden);
}

// rfind starting at position 0 can only match at the start, so this is a prefix test that does not
// scan the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Selects the item of the text; when there is none: an empty text takes the first item
// (changed), any other stays and is reported.
bool selectOrFirst(DropdownList& list, const std::string& text, const char* emptyCheck, const char* missingCheck,
                   std::string& chosen)
{
    // The return value means the stored choice had to be replaced; chosen always receives the text
    // that now stands for the selection. If the text is found, nothing changed.
    if (list.selectItemWithText(text)) {
        chosen = text;
        return false;
    }
    // A non-empty text missing from the list is kept as it is and logged, so a stored event or
    // property the current component lacks is not silently overwritten.
    if (!text.empty()) {
        checkFailed(missingCheck);
        chosen = text;
        return false;
    }
    // An empty list is logged, but select(0) still runs. With items, for example [Click, Release]
    // and an empty stored text, Click is chosen and true is returned so the caller writes it back
    // into the wire.
    if (list.getListBox()->size() == 0)
        checkFailed(emptyCheck);
    list.select(0);
    chosen = list.getSelectedText();
    return true;
}

} // namespace

WiringScreenManager* WiringScreenManager::getInstance()
{
    // Builds the instance lazily and looks up its controls right away, so the component tree must
    // already hold the console's layouts on the first call.
    std::unique_ptr<WiringScreenManager>& manager = wiringScreenSlot();
    if (!manager) {
        manager.reset(new WiringScreenManager);
        manager->findLayoutComponents();
    }
    return manager.get();
}

// After this, the next getInstance builds a fresh manager and looks all controls up again.
void WiringScreenManager::destroyInstance() { wiringScreenSlot().reset(); }

WiringScreenManager::WiringScreenManager() : HoloScreenManager("logHB") {}

WiringScreenManager::~WiringScreenManager() = default;

// --- Layout ------------------------------------------------------------------------------

bool WiringScreenManager::findSlotParts(const std::string& base, PropertySlot& slot, bool withNameField)
{
    // Each part is found as base plus a fixed suffix; for example, "InspectorPropertySlot2" gives
    // "InspectorPropertySlot2VCSlider". Putting found last in each && keeps every lookup running
    // after a failure, so each missing part is reported on its own.
    ComponentTree& tree = ComponentTree::getInstance();
    bool found = true;
    if (withNameField) {
        // The name field is looked up as an EditField and stored in slot.nameField; later code
        // reads it back with dynamic_cast<EditField*>.
        EditField* name = nullptr;
        found = tree.crucialComponentPtrWithName(base + "NameField", name) && found;
        slot.nameField = name;
    }
    found = tree.crucialComponentPtrWithName(base + "VCAngle", slot.angle) && found;
    found = tree.crucialComponentPtrWithName(base + "VCRange", slot.range) && found;
    found = tree.crucialComponentPtrWithName(base + "VCSlider", slot.slider) && found;
    found = tree.crucialComponentPtrWithName(base + "EditField", slot.editField) && found;
    found = tree.crucialComponentPtrWithName(base + "VCButton", slot.button) && found;
    found = tree.crucialComponentPtrWithName(base + "VCColor", slot.color) && found;
    return found;
}

bool WiringScreenManager::findLayoutComponents()
{
    // The base class's lookups run first; if they fail, nothing here is searched and mReady stays
    // false.
    if (!HoloScreenManager::findLayoutComponents())
        return false;
    ComponentTree& tree = ComponentTree::getInstance();
    bool found = tree.crucialComponentPtrWithName("WiringPanel", mPanel);
    found = tree.crucialComponentPtrWithName("WiringPanelMode", mPanelMode) && found;
    // The panel mode control is always kept hidden; hide tolerates null if its lookup failed.
    hide(mPanelMode, true);

    // Cleared so that a repeated call does not append a second copy of the slots.
    mSlots.clear();
    // Slots are numbered from 1 with no upper limit. The first number whose NameField is absent
    // ends the scan, and it is found with the non-logging lookup so the expected end is not
    // reported. For example, Slot1 to Slot6 present and Slot7 absent gives six slots; a gap in the
    // numbering ends the scan early.
    for (int n = 1;; ++n) {
        const std::string base = "InspectorPropertySlot" + std::to_string(n);
        EditField* name = nullptr;
        if (!tree.componentPtrWithName(base + "NameField", name))
            break;
        PropertySlot slot;
        found = findSlotParts(base, slot, true) && found;
        Ornamentation* ornament = nullptr;
        // The ornament is optional and is looked up without logging; a slot without one keeps its
        // default.
        if (tree.componentPtrWithName(base + "Ornament", ornament))
            slot.ornament = ornament;
        mSlots.push_back(slot);
    }
    // With zero slots, oneComponentSelected could show no property; this is logged, and mReady
    // below becomes false.
    if (mSlots.empty())
        checkFailed("slots.size() > 0");

    found = tree.crucialComponentPtrWithName("WSNameDescPointsAndWeightLabel", mPointsLabel) && found;
    found = tree.crucialComponentPtrWithName("HBWiringNameEditBox", mInfoName) && found;
    found = tree.crucialComponentPtrWithName("HBWiringDescTextBox", mInfoDescription) && found;
    found = tree.crucialComponentPtrWithName("InspectorWiringNameEditField", mNameField) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireEventLabel", mEventLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireDestLabel", mDestLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireDestEffectLabel", mDestEffectLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceLabel", mSourceLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourcePropertyLabel", mSourcePropertyLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceValueLabel", mSourceValueLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceToLabel", mSourceToLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceSourceLabel", mSourceSourceLabel) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireDestName", mDestName) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceName", mSourceName) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireEventName", mWireEventName) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireDestPropertyName", mWireDestPropertyName) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourcePropertyName", mWireSourcePropertyName) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireColor", mWireColor) && found;
    // Guarded because the crucial lookup above can leave the pointer null.
    if (mWireColor != nullptr)
        mWireColor->setHelpText("Remember: if you set the wire color to anything but white,|you must use a "
                                "ModeSwitch or the wire will not work.");
    found = tree.crucialComponentPtrWithName("InspectorWireColorLabel", mWireColorLabel) && found;
    // The wire's value slot is looked up without a name field, so its nameField stays unset.
    found = findSlotParts("InspectorWireSourceValue", mSourceValueSlot, false) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireOrnament", mOrnament) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourcePropertyButton", mSourcePropertyButton) && found;
    found = tree.crucialComponentPtrWithName("InspectorWireSourceValueButton", mSourceValueButton) && found;
    // A layout without every part leaves the screen idle rather than half working.
    mReady = found && !mSlots.empty();
    // Returns true even when parts are missing. The failure is carried by mReady, which
    // handleEvent checks before it dereferences any control.
    if (!mReady)
        return true;
    // Starts with the info box and both inspectors hidden until a selection or a picked brick
    // shows them.
    setHoloInfoHidden(true);
    setWireInspectorHidden(true);
    setComponentInspectorHidden(true);
    return true;
}

// --- Visibility ----------------------------------------------------------------------------

void WiringScreenManager::setHoloInfoHidden(bool hidden)
{
    hide(mInfoName, hidden);
    hide(mInfoDescription, hidden);
}

// mNameField is shared with the wire inspector. Hiding either inspector hides it, so callers
// always hide the other inspector first and show theirs second.
void WiringScreenManager::setComponentInspectorHidden(bool hidden)
{
    hide(mNameField, hidden);
    for (PropertySlot& slot : mSlots)
        slot.setUnused(hidden);
}

// Applies the pair of source buttons: with the property button on, the value slot hides; with the
// value button on, the source property dropdown hides. With neither on, both stay as they are. Any
// value above 0.0001 counts as on.
void WiringScreenManager::applySourceChoice()
{
    if (mSourcePropertyButton->getValue() > 0.0001f)
        mSourceValueSlot.setUnused(true);
    else if (mSourceValueButton->getValue() > 0.0001f)
        hide(mWireSourcePropertyName, true);
}

void WiringScreenManager::setWireInspectorHidden(bool hidden)
{
    for (ConsoleComponent* c : std::initializer_list<ConsoleComponent*>{
             mNameField, mEventLabel, mDestLabel, mDestEffectLabel, mSourceLabel, mDestName, mSourceName,
             mWireEventName, mWireDestPropertyName, mOrnament, mSourcePropertyButton, mSourcePropertyLabel,
             mSourceValueButton, mSourceValueLabel, mSourceSourceLabel, mSourceToLabel})
        hide(c, hidden);
    // The wire colour control and its label are hidden whatever hidden says, so showing the wire
    // inspector never reveals them.
    hide(mWireColor, true);
    hide(mWireColorLabel, true);
    hide(mWireSourcePropertyName, hidden);
    mSourceValueSlot.setUnused(hidden);
    // After everything is shown, one of the value slot or the source property dropdown is hidden
    // again to match the buttons.
    if (!hidden)
        applySourceChoice();
}

void WiringScreenManager::showHoloInfo(const std::string& title, const std::string& body)
{
    hide(mInfoName, false);
    // Only reached from handleEvent after mReady, so the info controls were found.
    mInfoName->setText(title);
    std::string text = body;
    // The body marks line breaks with '|', which become newlines for the text box; for example,
    // "a|b" shows on two lines.
    for (char& c : text)
        if (c == '|')
            c = '\n';
    hide(mInfoDescription, false);
    mInfoDescription->setText(text);
}

void WiringScreenManager::showPoints(int32_t points)
{
    // Only points are given here; the label is shown after its text is set.
    PointWeightManager::setPointsWeightText(*mPointsLabel, points, -1);
    hide(mPointsLabel, false);
}

bool WiringScreenManager::isLogicalBrick(const std::string& name) const
{
    LogCompBrick* brick = nullptr;
    // A sender counts as a logical brick when the component tree holds a LogCompBrick under that
    // name; an empty sender is rejected before the lookup.
    return !name.empty() && ComponentTree::getInstance().componentPtrWithName(name, brick);
}

// --- Events --------------------------------------------------------------------------------

bool WiringScreenManager::handleEvent(const event::Event& e)
{
    // The base class always sees the event first, even when this screen is not ready.
    HoloScreenManager::handleEvent(e);
    if (!mReady)
        return false;
    switch (e.type) {
    case event::MajorChange:
        // Inspector edits are handled first; the same event still goes on to the mode and brick
        // checks below.
        if (startsWith(e.sender, "Inspector"))
            inspectorEvent(e);
        // A change to the panel mode control drops the selection and passes its value, truncated
        // to int, to the panel as the current wire colour.
        if (componentNamesMatch(e.sender, mPanelMode->getName())) {
            mPanel->clearSelection();
            mPanel->setCurrentWireColor(static_cast<int32_t>(mPanelMode->getValue()));
        } else if (isLogicalBrick(e.sender)) {
            mPanel->clearSelection();
            std::string title, body;
            int32_t points = 0, weight = 0;
            HoloBoxBrick::getInfo(e, title, body, points, weight);
            showHoloInfo(title, body);
        }
        break;
    case event::SetConsoleMode:
        // Entering WiringMode sets the flag. Any other mode clears the selection only when it ends
        // wiring mode, so repeated non-wiring modes do nothing.
        if (e.s == "WiringMode") {
            mInWiringMode = true;
        } else if (mInWiringMode) {
            mInWiringMode = false;
            mPanel->clearSelection();
        }
        break;
    case event::ComponentSelected:
        // Selecting a brick shows its info and its points, taken from e.i, and hides both
        // inspectors.
        if (isLogicalBrick(e.sender)) {
            std::string title, body;
            int32_t points = 0, weight = 0;
            HoloBoxBrick::getInfo(e, title, body, points, weight);
            showHoloInfo(title, body);
            showPoints(e.i);
            setWireInspectorHidden(true);
            setComponentInspectorHidden(true);
        }
        break;
    case event::RequestChangeWiringSelection:
        selectionRequested();
        break;
    default:
        break;
    }
    // Always returns false, so the event is never reported as consumed.
    return false;
}

void WiringScreenManager::inspectorEvent(const event::Event& e)
{
    // The two source buttons act as a pair: turning one on sets the other to 0 and shows only its
    // own control. Turning one off, to 0.001 or below, changes nothing here.
    if (e.sender == "InspectorWireSourcePropertyButton" && mSourcePropertyButton->getValue() > 0.001f) {
        mSourceValueButton->setValue(0.0f);
        mSourceValueSlot.setUnused(true);
        hide(mWireSourcePropertyName, false);
    } else if (e.sender == "InspectorWireSourceValueButton" && mSourceValueButton->getValue() > 0.001f) {
        mSourcePropertyButton->setValue(0.0f);
        mSourceValueSlot.setUnused(false);
        hide(mWireSourcePropertyName, true);
    }
    // The sender tells which selection the edit needs: slot controls need a component, the name
    // field serves both, and any other Inspector control needs a wire. inspectorChanged only logs
    // a mismatch.
    Expectation expectation = ExpectSelectedWire;
    if (startsWith(e.sender, "InspectorPropertySlot"))
        expectation = ExpectSelectedComponent;
    else if (e.sender == "InspectorWiringNameEditField")
        expectation = ExpectEither;
    inspectorChanged(expectation);
}

void WiringScreenManager::selectionRequested()
{
    // The pending selection is confirmed before its type is read, so the switch sees the new
    // selection.
    mPanel->confirmSelectionChange();
    setHoloInfoHidden(true);
    // As handled here, types 1 and 3 open the component and wire inspectors, 0 hides everything,
    // and 2 hides both inspectors and shows the summed point cost.
    switch (mPanel->getSelectionType()) {
    case 1:
        oneComponentSelected();
        event::EventQueue::post(event::Event(event::WiringOneCompSelectedUI));
        break;
    case 3:
        oneWireSelected();
        break;
    case 0:
        setWireInspectorHidden(true);
        setComponentInspectorHidden(true);
        hide(mPointsLabel, true);
        break;
    case 2: {
        setWireInspectorHidden(true);
        setComponentInspectorHidden(true);
        // Sums the costs of selected logical proxies and selected physical proxies. For example,
        // logical costs 3 and 5 plus a physical cost of 10 show 18. A missing state is logged and
        // adds nothing.
        int32_t points = 0;
        MatchMaker& maker = *MatchMaker::getInstance();
        if (const WSMWiringState* ws = maker.getCurrentWSMWS()) {
            for (int32_t i = 0; i < ws->getNumLogicalProxies(); ++i)
                if (const LogicalProxy* p = ws->getLogicalProxy(i); p != nullptr && p->isSelected())
                    points += p->getPointCost();
        } else {
            checkFailed("wsm");
        }
        if (CSSWiringState* css = maker.getCurrentCSSWS()) {
            for (int32_t i = 0; i < css->getNumPhysicalProxies(); ++i) {
                const PhysicalProxy* p = css->getPhysicalProxy(i);
                // A null physical proxy is logged and skipped, while a null logical proxy above is
                // skipped silently.
                if (p == nullptr)
                    checkFailed("currentProxy");
                else if (p->isSelected())
                    points += p->getPointCost();
            }
        } else {
            checkFailed("csm");
        }
        showPoints(points);
        break;
    }
    default:
        break;
    }
}

// --- Component inspector ---------------------------------------------------------------------

void WiringScreenManager::oneComponentSelected()
{
    // The read-only view is enough for display; with nothing selected, the screen is left
    // unchanged.
    const ComponentProxy* proxy = mPanel->viewSelectedComponent();
    if (proxy == nullptr)
        return;
    setWireInspectorHidden(true);
    setComponentInspectorHidden(false);
    mNameField->setText(proxy->getName());
    showPoints(proxy->getPointCost());
    // k counts filled slots. Editable properties take slots in order and the others are skipped;
    // for example, properties [a editable, b not, c editable] fill slots 0 and 1 with a and c.
    std::size_t k = 0;
    for (int32_t i = 0; i < proxy->getNumProperties(); ++i) {
        const ComponentProperty& property = proxy->getPropertyAt(i);
        if (!property.isEditable())
            continue;
        if (k < mSlots.size()) {
            PropertySlot& slot = mSlots[k++];
            // The slot is set to the property's controller kind, shown, named, and then given the
            // range, steps and current value.
            slot.setKind(property.getController());
            slot.setUnused(false);
            // The text of this name field later tells updateComponentFromInspectors which property
            // the slot edits.
            if (auto* name = dynamic_cast<EditField*>(slot.nameField))
                name->setText(property.getName());
            slot.setValues(property.getMin(), property.getMax(), property.getSmallStep(), property.getBigStep(),
                           property.getValue());
        } else if (ErrorLog::isEnabled('e')) {
            ErrorLog::error("%s", ("WiringScreenManager::oneComponentSelected: only " + std::to_string(mSlots.size()) +
                                   " property slots, can't fit " + proxy->getClassName() + "." + property.getName() +
                                   "\n")
                                      .c_str());
        }
    }
    // Slots left over from a previous, larger component are hidden.
    for (; k < mSlots.size(); ++k)
        mSlots[k].setUnused(true);
    // Posted after the inspector is filled: the UI event carries the component's name, the help
    // event its class name.
    event::EventQueue::post(event::Event(event::WiringComponentSelectedUI, {}, {}, 0, 0, 0, 0, 0.0f,
                                         proxy->getName()));
    event::EventQueue::post(event::Event(event::HelpSelection, "Component", {}, 0, 0, 0, 0, 0.0f,
                                         proxy->getClassName()));
}

void WiringScreenManager::updateComponentFromInspectors()
{
    // Nothing is written unless there is both a writable selected proxy and a current state.
    ComponentProxy* proxy = mPanel->getSelectedComponent();
    CSSWiringState* css = MatchMaker::getInstance()->getCurrentCSSWS();
    if (proxy == nullptr || css == nullptr)
        return;
    // The placeholder name goes in first so the proxy's own current name is not among the names
    // the new one must differ from; a name that is unchanged can then stay as it is.
    proxy->setName("$IMPOSSIBLENAME$");
    const std::string name = css->makeUniqueComponentName(proxy->getClassName(), mNameField->getText());
    proxy->setName(name);
    // The field shows the name actually stored, which may differ from what was typed.
    mNameField->setText(name);
    // Each shown slot writes its value string to the property named by its name field. A slot
    // whose name matches no property is logged and skipped.
    for (PropertySlot& slot : mSlots) {
        if (slot.isUnused())
            continue;
        auto* nameField = dynamic_cast<EditField*>(slot.nameField);
        ComponentProperty* property = nameField != nullptr ? proxy->getProperty(nameField->getText()) : nullptr;
        if (property == nullptr) {
            checkFailed("prop != NULL");
            continue;
        }
        property->setValue(slot.getValueString(), false);
    }
}

// --- Wire inspector --------------------------------------------------------------------------

void WiringScreenManager::oneWireSelected()
{
    // The wire and both of its ends must resolve; each end is looked up by component id in the
    // current state.
    const LogicalWire* wire = mPanel->viewSelectedWire();
    const WSMWiringState* ws = MatchMaker::getInstance()->getCurrentWSMWS();
    if (wire == nullptr || ws == nullptr)
        return;
    const ComponentProxy* source = ws->getProxyByID(wire->getSourceCompID());
    const ComponentProxy* dest = ws->getProxyByID(wire->getDestCompID());
    if (source == nullptr || dest == nullptr) {
        // A wire with a missing end is not inspected.
        checkFailed("source && dest");
        setWireInspectorHidden(true);
        return;
    }
    setComponentInspectorHidden(true);
    setWireInspectorHidden(false);
    hide(mPointsLabel, true);
    mNameField->setText(wire->getName());
    mSourceName->setText(source->getName());
    mDestName->setText(dest->getName());
    // The slot gets kind 'n' until updateInspectorsFromWire sets the destination property's
    // controller.
    mSourceValueSlot.setKind('n');
    // The three dropdowns are refilled from this wire's ends: source events, writable destination
    // properties, and all source properties. The source property list is filtered again by type in
    // updateInspectorsFromWire.
    mWireEventName->clear();
    for (int32_t i = 0; i < source->getNumEvents(); ++i)
        mWireEventName->addItem(source->getEventNum(i));
    mWireDestPropertyName->clear();
    for (const ComponentProperty& property : dest->properties())
        if (property.isWritable())
            mWireDestPropertyName->addItem(property.getName());
    mWireSourcePropertyName->clear();
    for (int32_t i = 0; i < source->getNumProperties(); ++i)
        mWireSourcePropertyName->addItem(source->getPropertyAt(i).getName());
    // First read of the wire into the controls. If it had to make a choice the wire lacks, such as
    // a missing event or property, the controls are written back and read again, and that second
    // read must find nothing to change.
    if (!updateInspectorsFromWire()) {
        updateWireFromInspectors();
        if (!updateInspectorsFromWire())
            checkFailed("updated");
    }
    // The name is fetched again because the passes above may have renamed the wire.
    const std::string name = mPanel->viewSelectedWire()->getName();
    event::EventQueue::post(event::Event(event::WiringOneWireSelectedUI, {}, {}, 0, 0, 0, 0, 0.0f, name));
    event::EventQueue::post(event::Event(event::HelpSelection, "Wire", {}, 0, 0, 0, 0, 0.0f,
                                         source->getClassName() + "-" + dest->getClassName()));
}

// Returns true when the controls match the wire with no change needed, and false when a choice had
// to be made that is not yet stored in the wire. A missing wire, state or end counts as matching,
// so callers do not repeat.
bool WiringScreenManager::updateInspectorsFromWire()
{
    const LogicalWire* wire = mPanel->viewSelectedWire();
    WSMWiringState* ws = MatchMaker::getInstance()->getCurrentWSMWS();
    if (wire == nullptr || ws == nullptr)
        return true;
    bool changed = false;
    const std::string wanted = mNameField->getText();
    // If the name is kept, the field text stays. Otherwise the wire gets a unique legal name from
    // makeUniqueWireName at once. The rename is written straight into the wire, so it does not set
    // changed.
    if (keepsItsName(*ws, *wire, wanted)) {
        mNameField->setText(wanted);
    } else {
        // The wire is renamed: its own old name does not count.
        LogicalWire* renamed = mPanel->getSelectedWire();
        renamed->setName("$IMPOSSIBLENAME$");
        const std::string name = ws->makeUniqueWireName(wanted);
        renamed->setName(name);
        mNameField->setText(name);
    }

    const ComponentProxy* source = ws->getProxyByID(wire->getSourceCompID());
    const ComponentProxy* dest = ws->getProxyByID(wire->getDestCompID());
    if (source == nullptr || dest == nullptr)
        return true;
    std::string event, destProperty;
    // With changed on the right of ||, each selectOrFirst call runs whatever the earlier results
    // were.
    changed = selectOrFirst(*mWireEventName, wire->getSourceEvent(), "wireEventName->getListBox()->size() > 0",
                            "selectedEvent", event) ||
              changed;
    changed = selectOrFirst(*mWireDestPropertyName, wire->getDestProp(),
                            "wireDestPropertyName->getListBox()->size() > 0", "selectedDestProperty", destProperty) ||
              changed;
    const char type = wire->getWireType();
    // Wire type 'c' turns on the source property button and 's' the value button; any other type
    // leaves both off.
    mSourcePropertyButton->setValue(type == 'c' ? 1.0f : 0.0f);
    mSourceValueButton->setValue(type == 's' ? 1.0f : 0.0f);
    mWireColor->setValue(static_cast<float>(wire->getWireColor()));

    // A destination property the component lacks shows as one without value.
    const ComponentProperty* destProp = dest->findProperty(destProperty);
    // The check only logs; the code below falls back to the display for a property without a
    // value.
    if (destProp == nullptr)
        checkFailed("! destProp->isNull()");
    if (destProp != nullptr) {
        mSourceValueSlot.setKind(destProp->getController());
        mSourceValueSlot.setValues(destProp->getMin(), destProp->getMax(), destProp->getSmallStep(),
                                   destProp->getBigStep(), wire->getValue());
    }
    // With no destination property, or one without a value, the wire only activates: the label
    // says so and every source control is hidden. Only the event and destination choices count
    // towards the result.
    if (destProp == nullptr || destProp->isNone()) {
        mDestEffectLabel->setText(XMsg("ACTIVATE_LABEL").str());
        for (ConsoleComponent* c : std::initializer_list<ConsoleComponent*>{
                 mSourcePropertyLabel, mSourceValueLabel, mSourceSourceLabel, mSourceToLabel,
                 mWireSourcePropertyName, mSourceValueButton, mSourcePropertyButton})
            hide(c, true);
        mSourceValueSlot.setUnused(true);
        return !changed;
    }
    mDestEffectLabel->setText(XMsg("SET_LABEL").str());
    for (ConsoleComponent* c : std::initializer_list<ConsoleComponent*>{
             mSourcePropertyLabel, mSourceValueLabel, mSourceSourceLabel, mSourceToLabel, mWireSourcePropertyName,
             mSourceValueButton, mSourcePropertyButton})
        hide(c, false);
    // The value slot is shown, then applySourceChoice may hide it or the property list again,
    // according to the buttons just set from the wire type.
    mSourceValueSlot.setUnused(false);
    applySourceChoice();

    // A destination whose datatype letter is 's' accepts any source property; any other accepts
    // only numeric ones. For example, with a numeric destination and source properties [a text
    // one, a numeric Level], only Level is listed.
    const bool anyType = destProp->getDatatype().letter() == 's';
    mWireSourcePropertyName->clear();
    for (int32_t i = 0; i < source->getNumProperties(); ++i) {
        const ComponentProperty& property = source->getPropertyAt(i);
        if (anyType || property.getDatatype().isNumeric())
            mWireSourcePropertyName->addItem(property.getName());
    }
    const bool empty = mWireSourcePropertyName->getListBox()->size() == 0;
    // A stored source property missing from the filtered list moves the selection to the first
    // item and marks a change. An empty stored property leaves the selection to the list.
    if (!empty && !wire->getSourceProp().empty() && !mWireSourcePropertyName->selectItemWithText(wire->getSourceProp())) {
        mWireSourcePropertyName->select(0);
        changed = true;
    }
    // With no eligible source property, the field is blanked. A wire whose type selects a source
    // property is switched to the value button, so the next updateWireFromInspectors stores type
    // 's'.
    if (empty) {
        mWireSourcePropertyName->getEditField()->setText("");
        if (type == 'c') {
            mSourcePropertyButton->setValue(0.0f);
            mSourceValueButton->setValue(1.0f);
            changed = true;
        }
    }
    return !changed;
}

void WiringScreenManager::updateWireFromInspectors()
{
    LogicalWire* wire = mPanel->getSelectedWire();
    if (wire == nullptr)
        return;
    const std::string name = mNameField->getText();
    const std::string event = mWireEventName->getSelectedText();
    const std::string destProperty = mWireDestPropertyName->getSelectedText();
    const std::string sourceProperty = mWireSourcePropertyName->getSelectedText();
    const std::string value = mSourceValueSlot.getValueString();
    // The type comes from the buttons: the property button on gives 'c', anything else gives 's'.
    // The colour is truncated to int below.
    const char type = mSourcePropertyButton->getValue() > 0.0001f ? 'c' : 's';
    const float colour = mWireColor->getValue();
    // Every field is written unconditionally; updateInspectorsFromWire then reads them back to
    // normalise them.
    wire->setName(name);
    wire->setWireType(type);
    wire->setSourceEvent(event);
    if (!sourceProperty.empty()) // a set wire has none to offer
        wire->setSourceProp(sourceProperty);
    wire->setDestProp(destProperty);
    wire->setValue(value);
    wire->setWireColor(static_cast<int32_t>(colour));
}

void WiringScreenManager::inspectorChanged(Expectation expectation)
{
    // An expectation that contradicts the selection type is only logged, and the update still
    // runs. Type 2 reaches the default case, is logged, and nothing is written.
    switch (mPanel->getSelectionType()) {
    case 0:
        break;
    case 1:
        if (expectation == ExpectSelectedWire)
            checkFailed("expectation != ExpectSelectedWire");
        updateComponentFromInspectors();
        break;
    case 3:
        if (expectation == ExpectSelectedComponent)
            checkFailed("expectation != ExpectSelectedComponent");
        wireInspectorChanged();
        break;
    default:
        checkFailed("false");
        break;
    }
}

void WiringScreenManager::wireInspectorChanged()
{
    // Write, then read, repeated once. For example, a stored source property that the filtered
    // list lacks makes the first read select the first item and return false; the second write
    // stores it, and the second read returns true. A second false is logged.
    updateWireFromInspectors();
    if (!updateInspectorsFromWire()) {
        updateWireFromInspectors();
        if (!updateInspectorsFromWire())
            checkFailed("updateInspectorsFromWire()");
    }
}
