// The match maker's slot records: the slot string, the current slot, queries, totals,
// readiness and clearing.

#include <algorithm>

#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "world/World.h"

namespace {

// A token's character; past its end a NUL, so a short token fails its type or separator
// check instead of reading on.
char at(const std::string& token, std::size_t i) { return i < token.size() ? token[i] : '\0'; }

// Maps a team digit to 1 to 8: '3' gives 3, '9' or above gives 8, '0' or below gives 1, so
// counters[team - 1] stays in range.
int32_t teamOf(char c)
{
    if (c > '8')
        return 8;
    if (c <= '0')
        return 1;
    return c - '0';
}

} // namespace

MatchMaker* MatchMaker::getInstance()
{
    MatchMaker* maker = instance();
    installScenarioPathKeeper(maker);
    return maker;
}

MatchMaker::MatchMaker() = default;

MatchMaker::~MatchMaker() { removeScenarioPathKeeper(this); }

void MatchMaker::setScenarioPath(const std::string& path)
{
    mScenarioPath = path;
    std::vector<std::string> parts;
    splitPath(path, parts);
    // The second part from splitPath becomes the prefix loadAIVehicle puts before a default
    // vehicle's name; empty when there is none.
    mScenarioDirectory = parts.size() > 1 ? parts[1] : std::string();
}

bool MatchMaker::initSlotsFromString(const std::string& text)
{
    std::vector<std::string> tokens;
    tokenize(text, " \t", tokens);
    // At least the layout name and one slot token are needed; a shorter string fails before the
    // current slots are touched.
    if (tokens.size() < 2) {
        ErrorLog::error("MatchMaker::initSlotsFromString(): Invalid selection string: %s\n", text.c_str());
        return false;
    }
    // The old scenario's editable designs are saved by resetSlots before the records are thrown
    // away.
    resetSlots();
    mSlots.clear();
    mCurrentIndex = -1;
    mLayoutName = tokens[0];
    // The mode is set before the widget look-ups, whose names all begin with the layout name.
    ComponentTree::getInstance().setMode(mLayoutName);

    std::vector<int32_t> counters(8, 0);
    std::vector<std::string> seen;
    bool result = false;
    // Token format: team digit, optional slot digit, type letter, separator, optional default
    // vehicle name. Example: in 1R-Tank the second character is no digit, so the slot is the
    // team's next count, 1, the type sits at 1 and the name starts at 3; 12U+Tank names slot 2
    // explicitly and shifts everything by one.
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        const std::string& token = tokens[t];
        const int32_t team = teamOf(at(token, 0));
        int32_t slot = ++counters[team - 1];
        std::size_t typeAt = 1;
        if (at(token, 1) >= '0' && at(token, 1) <= '9') {
            slot = at(token, 1) - '0';
            typeAt = 2;
        }
        std::string widgetName = mLayoutName + "_Slot_";
        widgetName += static_cast<char>('0' + team);
        widgetName += '_';
        widgetName += static_cast<char>('0' + slot);
        VehicleSlot* widget = nullptr;
        // A token whose widget is not in the layout is skipped without a record.
        if (!ComponentTree::getInstance().componentPtrWithName(widgetName, widget)) {
            ErrorLog::error("MatchMaker::initSlotsFromString(): Couldn't find slot with name %s.\n", widgetName.c_str());
            continue;
        }
        const char letter = at(token, typeAt);
        int32_t code = 0;
        bool required = false;
        switch (letter) {
        case 'R':
        case 'r':
            code = OfficialVehicle;
            required = true;
            break;
        case 'T':
        case 't': code = TutorialVehicle; break;
        case 'X':
        case 'x':
            ErrorLog::error("MatchMaker::initSlotsFromString(): Found deprecated slot identifier 'X'.  Please change it "
                            "to U before shipping.\n");
            code = UnofficialVehicle;
            break;
        case 'U':
        case 'u': code = UnofficialVehicle; break;
        default:
            ErrorLog::error("MatchMaker::initSlotsFromString: Unrecognized slot type: %c, skipping (%s).\n",
                            letter == '\0' ? ' ' : letter, text.c_str());
            continue;
        }
        // Set on every token for this widget, so the last valid token's type becomes the widget's
        // status.
        widget->setStatus(code);
        // Each token reaching here sets result true; a later failure on the same token sets it
        // false, and the last such token decides the return.
        result = true;
        // A second token for the same team and slot makes no new record and keeps the widget's
        // earlier vehicles.
        if (std::find(seen.begin(), seen.end(), widgetName) == seen.end()) {
            seen.push_back(widgetName);
            widget->clearVehicles();
            MatchSlot record;
            record.team = team;
            record.slot = slot;
            record.required = required;
            record.slotComponent = widget;
            mSlots.push_back(record);
        }
        // Made current before the separator check, so loadAIVehicle below fills this token's slot.
        setCurrentSlot(team, slot);
        const char separator = at(token, typeAt + 1);
        if (separator != '-' && separator != '+') {
            ErrorLog::error("MatchMaker::initSlotsFromString: Third character of slot must be a hyphen or a plus "
                            "(%s).\n",
                            text.c_str());
            result = false;
            continue;
        }
        // Everything after the separator; empty when the token ends there.
        const std::string name = token.size() > typeAt + 2 ? token.substr(typeAt + 2) : std::string();
        if (!name.empty()) {
            if (required && currentSlotRecord() != nullptr)
                currentSlotRecord()->required = true;
            // Only '-' loads the default now; '+' just adds the name to the widget's list.
            if (separator == '-' && !loadAIVehicle(name, code)) {
                ErrorLog::error("MatchMaker::initSlotsFromString: Couldn't find default vehicle %s (%s).\n", name.c_str(),
                                text.c_str());
                result = false;
            }
        }
        widget->addVehicle(code, name, separator == '-');
    }
    // Team 1, slot 1 becomes current if such a record exists; otherwise the last slot made current
    // above stays current.
    if (result)
        setCurrentSlot(1, 1);
    return result;
}

const MatchSlot* MatchMaker::findSlot(int32_t team, int32_t slot) const
{
    for (const MatchSlot& record : mSlots)
        if (record.team == team && record.slot == slot)
            return &record;
    return nullptr;
}

MatchSlot* MatchMaker::findSlot(int32_t team, int32_t slot)
{
    // The non-const overload reuses the const search and drops constness from its result.
    return const_cast<MatchSlot*>(static_cast<const MatchMaker*>(this)->findSlot(team, slot));
}

const MatchSlot* MatchMaker::current() const
{
    // mCurrentIndex is -1 when no slot is current; any out-of-range index also yields null.
    return mCurrentIndex >= 0 && mCurrentIndex < static_cast<int32_t>(mSlots.size()) ? &mSlots[mCurrentIndex] : nullptr;
}

MatchSlot* MatchMaker::currentSlotRecord() { return const_cast<MatchSlot*>(current()); }

bool MatchMaker::setCurrentSlot(int32_t team, int32_t slot)
{
    // On no match the current slot is left as it was.
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (mSlots[i].team == team && mSlots[i].slot == slot) {
            mCurrentIndex = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool MatchMaker::getCurrentSlot(int32_t& team, int32_t& slot) const
{
    const MatchSlot* record = current();
    if (record == nullptr)
        return false;
    team = record->team;
    slot = record->slot;
    return true;
}

int32_t MatchMaker::getCurrentTeam() const { return current() ? current()->team : 0; }
int32_t MatchMaker::getCurrentPoints() const { return current() ? current()->points : 0; }
int32_t MatchMaker::getCurrentWeight() const { return current() ? current()->weight : 0; }
// With no current slot the type reads as UnofficialVehicle, the same as a fresh record's.
int32_t MatchMaker::getCurrentVehicleType() const { return current() ? current()->vehicleType : UnofficialVehicle; }

std::string MatchMaker::getCurrentVehicleClassName() const
{
    return current() ? current()->vehicleName : std::string();
}

std::string MatchMaker::getCurrentVehicleName() const
{
    const MatchSlot* record = current();
    return record && record->wiringState ? record->wiringState->getName() : std::string();
}

std::string MatchMaker::getCurrentVehicleDescription() const
{
    const MatchSlot* record = current();
    return record && record->wiringState ? record->wiringState->getDescription() : std::string();
}

bool MatchMaker::setCurrentPoints(int32_t total)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return false;
    // Component events from scripts can drive it below zero: logged, stored all the same.
    if (total < 0)
        ErrorLog::error("MatchMaker::setCurrentPoints(): negative point total %d\n", total);
    record->points = total;
    return true;
}

bool MatchMaker::setCurrentWeight(int32_t total)
{
    MatchSlot* record = currentSlotRecord();
    if (record == nullptr)
        return false;
    if (total < 0)
        ErrorLog::error("MatchMaker::setCurrentWeight(): negative weight total %d\n", total);
    record->weight = total;
    return true;
}

CSSWiringState* MatchMaker::getCurrentCSSWS()
{
    MatchSlot* record = currentSlotRecord();
    if (mSlotSuspended || record == nullptr)
        return nullptr;
    // Null while suspended, silently; the WSM getter below logs that case. Both hand out the same
    // design, created on first use.
    return &record->getWiringState();
}

WSMWiringState* MatchMaker::getCurrentWSMWS()
{
    if (mSlotSuspended) {
        ErrorLog::error("MatchMaker::getCurrentWSMWS(): Slot has been temporarily cleared, cannot call this function.\n");
        return nullptr;
    }
    MatchSlot* record = currentSlotRecord();
    return record ? &record->getWiringState() : nullptr;
}

bool MatchMaker::isSlotEmpty(int32_t team, int32_t slot) const
{
    const MatchSlot* record = findSlot(team, slot);
    // An unknown team or slot counts as not empty.
    return record != nullptr && !record->filled;
}

bool MatchMaker::isSlotEditable(int32_t team, int32_t slot) const
{
    const MatchSlot* record = findSlot(team, slot);
    return record != nullptr && record->editable;
}

std::string MatchMaker::getSlotVehicleName(int32_t team, int32_t slot) const
{
    const MatchSlot* record = findSlot(team, slot);
    return record ? record->vehicleName : std::string();
}

std::string MatchMaker::getSlotVehicleExtends(int32_t team, int32_t slot) const
{
    const MatchSlot* record = findSlot(team, slot);
    return record && record->wiringState ? record->wiringState->getExtends() : std::string();
}

int32_t MatchMaker::getTeamPoints(int32_t team) const
{
    // Sums the stored totals of every record of that team, filled or not; cleared slots hold 0.
    int32_t sum = 0;
    for (const MatchSlot& record : mSlots)
        if (record.team == team)
            sum += record.points;
    return sum;
}

int32_t MatchMaker::getTeamWeight(int32_t team) const
{
    int32_t sum = 0;
    for (const MatchSlot& record : mSlots)
        if (record.team == team)
            sum += record.weight;
    return sum;
}

int32_t MatchMaker::countTeamSlots(int32_t team) const
{
    return static_cast<int32_t>(
        std::count_if(mSlots.begin(), mSlots.end(), [team](const MatchSlot& r) { return r.team == team; }));
}

bool MatchMaker::requiredSlotsHoldOfficial() const
{
    // True when no required slot holds a non-official vehicle, including when there are no slots.
    return std::none_of(mSlots.begin(), mSlots.end(),
                        [](const MatchSlot& r) { return r.required && r.vehicleType != OfficialVehicle; });
}

int32_t MatchMaker::getMatchReadiness() const
{
    // Readiness bits: 1 when no arena is loaded, plus 2 when any slot is unfilled; no arena and
    // one empty slot give 3, and 0 means ready.
    int32_t code = World::getInstance()->getArenaVM() == nullptr ? 1 : 0;
    if (std::any_of(mSlots.begin(), mSlots.end(), [](const MatchSlot& r) { return !r.filled; }))
        code += 2;
    return code;
}

std::string MatchMaker::getFailedDefault() const
{
    // The first unfilled slot in record order that has a failed default name; a filled slot's name
    // is ignored.
    for (const MatchSlot& record : mSlots)
        if (!record.filled && !record.failedDefault.empty())
            return record.failedDefault;
    return {};
}

void MatchMaker::clearSlot(MatchSlot* record)
{
    if (record == nullptr) {
        ErrorLog::error("MatchMaker::clearSlot(): no slot to clear\n");
        return;
    }
    // Drops only this record's reference to the design; team, slot, type, required and the widget
    // stay.
    record->wiringState = RCPtr<WiringState>();
    record->filled = false;
    record->editable = false;
    record->compileFailed = false;
    record->points = 0;
    record->weight = 0;
    record->owner.clear();
    record->chassisModel.clear();
    record->vehicleName.clear();
    record->failedDefault.clear();
}

void MatchMaker::clearAllSlots()
{
    for (MatchSlot& record : mSlots)
        clearSlot(&record);
}

void MatchMaker::resetSlots()
{
    // Saving comes first, since clearing drops the designs.
    saveAllEditableVehicles();
    clearAllSlots();
}

void MatchMaker::scenarioNotLoaded()
{
    // Saves and clears the vehicles first, then empties each widget's list.
    resetSlots();
    for (MatchSlot& record : mSlots)
        if (record.slotComponent != nullptr)
            record.slotComponent->clearVehicles();
    // While the records are there: the vehicle screen empties its fields and the limits
    // manager finds the labels it has to blank.
    if (current() != nullptr)
        EventQueue::processEvent(event::Event(event::CurrentVehicleSlotCleared));
    // The records go only after the synchronous event above has been handled; the change notice is
    // queued after they are gone.
    PointWeightManager::getInstance()->clearScenario();
    mSlots.clear();
    mCurrentIndex = -1;
    EventQueue::post(event::Event(event::GoManagerChangeNotify));
}
