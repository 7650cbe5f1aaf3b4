/*
 * Keeps the current slot's point and weight totals in the match maker up to date from component
 * events, then rewrites the labels. refresh() makes each slot of teams 1 and 2 current in turn,
 * fills that slot's labels, sums each team against the scenario's limits, and then writes the
 * current vehicle's summary. The team pass decides mWithinLimits, which the summary's colour and
 * limitsOk() read. The process-wide instance is handed to the world's vehicle limits each time it
 * is fetched.
 */
#include "consoleox/PointWeightManager.h"

#include <cmath>

#include "attachgrid/ComponentProxy.h"
#include "consoleox/MatchMaker.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/Label.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Colour codes given per character to Label::setColoredText, alongside the text.
constexpr char kCaption = 12;
constexpr char kFigure = 4;
constexpr int kRed = 14;

// A coloured text built piece by piece.
class ColoredText {
public:
    // One code byte per text byte keeps the codes as long as the text. For example, add("P:",
    // kCaption) then add(12, kFigure) gives "P:12" with two caption codes and two figure codes.
    ColoredText& add(const std::string& text, char code)
    {
        mText += text;
        mCodes.append(text.size(), code);
        return *this;
    }
    ColoredText& add(int32_t number, char code) { return add(std::to_string(number), code); }
    void applyTo(Label& label) const { label.setColoredText(mText, mCodes); }

private:
    std::string mText;
    std::string mCodes;
};

// A single character, so the label names hold only for team and slot numbers 0 to 9. For example,
// slotLabelName("CSS", "Name", 1, 2) gives "CSS_SlotName_1_2".
std::string digit(int32_t n) { return std::string(1, static_cast<char>('0' + n)); }

// The vehicle screens' labels: a slot's ("<layout>_Slot<kind>_<team>_<slot>"), a team's
// ("<layout>_SlotTeam<kind>_<team>") and the current vehicle's summaries.
std::string slotLabelName(const std::string& layout, const char* kind, int32_t team, int32_t slot)
{
    return layout + "_Slot" + kind + "_" + digit(team) + "_" + digit(slot);
}
std::string teamLabelName(const std::string& layout, const char* kind, int32_t team)
{
    return layout + "_SlotTeam" + kind + "_" + digit(team);
}
const char* const kSummaryLabels[] = {"CSSVehiclePointWeightAndLimitsLabel", "WSVehiclePointWeightAndLimitsLabel"};

Label* findLabel(const std::string& name)
{
    Label* label = nullptr;
    ComponentTree::getInstance().componentPtrWithName(name, label);
    return label;
}


// The name and class are joined by one space. applyComponentEvent splits on spaces and accepts
// exactly two tokens.
void fillComponentEvent(const ComponentProxy& proxy, int32_t type, event::Event& e)
{
    e = event::Event(type);
    e.s = proxy.getName() + " " + proxy.getClassName();
    e.i = proxy.getPointCost();
    e.f = static_cast<float>(proxy.getWeight());
}

class NoLimitsCommand : public ConsoleCommand {
public:
    NoLimitsCommand() : ConsoleCommand("nolimits") {}
    std::string help() override { return "NoLimits: disables point and weight scenario limits.\n"; }
    std::string run(const Tokens& tokens) override
    {
        // Any argument after the command name returns the help text.
        if (tokens.size() != 1)
            return help();
        PointWeightManager* manager = PointWeightManager::getInstance();
        manager->disableLimits();
        // The notify is posted before refresh rewrites the labels.
        EventQueue::post(event::Event(event::GoManagerChangeNotify));
        manager->refresh();
        return "Point and weight limits disabled.\n";
    }
};

} // namespace

// Each fetch hands the instance to installVehicleLimits, so the world reads this manager's limits.
PointWeightManager* PointWeightManager::getInstance()
{
    PointWeightManager* manager = instance();
    installVehicleLimits(manager);
    return manager;
}

PointWeightManager::PointWeightManager() = default;

PointWeightManager::~PointWeightManager() { removeVehicleLimits(this); }

void fillComponentAddedEvent(const ComponentProxy& proxy, event::Event& e)
{
    fillComponentEvent(proxy, proxy.getAddedEventType(), e);
}

void fillComponentRemovedEvent(const ComponentProxy& proxy, event::Event& e)
{
    fillComponentEvent(proxy, proxy.getRemovedEventType(), e);
}

void PointWeightManager::setLimits(int32_t pointLimit, int32_t weightLimit)
{
    mPointLimit = pointLimit;
    mWeightLimit = weightLimit;
}

bool PointWeightManager::handleEvent(const event::Event& e)
{
    switch (e.type) {
    // A cleared slot's totals are zeroed before the labels are rewritten.
    case event::CurrentVehicleSlotCleared:
        MatchMaker::getInstance()->setCurrentPoints(0);
        MatchMaker::getInstance()->setCurrentWeight(0);
        refresh();
        break;
    case event::SlotVehicleSelected: refresh(); break;
    case event::PhysicalComponentAdded:
    case event::PhysicalComponentRemoved:
    case event::LogicalComponentAdded:
    case event::LogicalComponentRemoved: applyComponentEvent(e); break;
    default: break;
    }
    return false;
}

void PointWeightManager::applyComponentEvent(const event::Event& e)
{
    std::vector<std::string> tokens;
    tokenize(e.s, " ", tokens);
    if (tokens.size() != 2) {
        if (e.type == event::PhysicalComponentAdded || e.type == event::PhysicalComponentRemoved)
            ErrorLog::error("PointWeightManager::PhysicalComponentAdded/Removed: Unable to decode event.\n");
        else
            ErrorLog::error("PointWeightManager::LogicalComponentAdded/Removed: Unable to decode event.\n");
        return;
    }
    // Truncated toward zero; a weight beyond the int range is clamped rather than undefined,
    // and one that is not a number counts as 0.
    const float w = std::trunc(e.f);
    if (std::isnan(w))
        ErrorLog::error("PointWeightManager: the component's weight is not a number; it counts as 0.\n");
    const int32_t weight = std::isnan(w) ? 0
                           : w >= 2147483647.0f
                               ? INT32_MAX
                               : (w <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(w));
    const bool adds = e.type == event::PhysicalComponentAdded || e.type == event::LogicalComponentAdded;
    // The sign is 64-bit, so each sum is done in 64 bits and then clamped. Adding 10 points to
    // INT32_MAX-5 gives INT32_MAX rather than wrapping.
    const int64_t sign = adds ? 1 : -1;
    MatchMaker* maker = MatchMaker::getInstance();
    const auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
    };
    maker->setCurrentPoints(clamp(maker->getCurrentPoints() + sign * e.i));
    maker->setCurrentWeight(clamp(maker->getCurrentWeight() + sign * weight));
    refresh();
}

void PointWeightManager::refresh()
{
    MatchMaker* maker = MatchMaker::getInstance();
    int32_t team = 0;
    int32_t slot = 0;
    const bool foundSlot = maker->getCurrentSlot(team, slot);
    if (!foundSlot)
        ErrorLog::error("PointWeightManager::refresh(): no current slot (foundSlot)\n");
    // Assumed true, then cleared by any team found over a limit during the team pass.
    mWithinLimits = true;
    const std::string layout = maker->getLayoutName();
    // Only teams 1 and 2 that have slots are refreshed.
    for (int32_t t = 1; t <= 2; ++t)
        if (maker->countTeamSlots(t) != 0)
            refreshTeam(t, layout);
    if (!foundSlot)
        return; // no current vehicle: the summary has nothing to show
    // refreshTeam moved the current slot while walking the slots, so the slot found first is made
    // current again before the summary.
    maker->setCurrentSlot(team, slot);
    refreshSummary(team);
}

// mNoLimits is left as it is. A team's labels are blanked once for each of its slots, which only
// repeats the same empty text.
void PointWeightManager::clearScenario()
{
    mPointLimit = 0;
    mWeightLimit = 0;
    MatchMaker* maker = MatchMaker::getInstance();
    const std::string layout = maker->getLayoutName();
    const auto blank = [](const std::string& name) {
        if (Label* label = findLabel(name))
            label->setText("");
    };
    for (const MatchSlot& record : maker->getSlots()) {
        blank(slotLabelName(layout, "Name", record.team, record.slot));
        blank(slotLabelName(layout, "PointWeight", record.team, record.slot));
        blank(teamLabelName(layout, "Point", record.team));
        blank(teamLabelName(layout, "Weight", record.team));
    }
    for (const char* name : kSummaryLabels)
        blank(name);
}

void PointWeightManager::refreshTeam(int32_t team, const std::string& layout)
{
    MatchMaker* maker = MatchMaker::getInstance();
    const int32_t count = maker->countTeamSlots(team);
    for (int32_t s = 1; s <= count; ++s) {
        // The slot is made current so the vehicle name and totals read below are its own.
        maker->setCurrentSlot(team, s);
        if (Label* name = findLabel(slotLabelName(layout, "Name", team, s)))
            name->setText(maker->getCurrentVehicleName());
        Label* figures = requiredLabel(slotLabelName(layout, "PointWeight", team, s));
        if (figures == nullptr)
            continue;
        if (maker->isSlotEmpty(team, s)) {
            figures->setText("");
            continue;
        }
        ColoredText()
            .add("P:", kCaption)
            .add(maker->getCurrentPoints(), kFigure)
            .add(" W:", kCaption)
            .add(maker->getCurrentWeight(), kFigure)
            .applyTo(*figures);
    }
    // A total above the limit turns the label red and clears mWithinLimits. A missing label still
    // counts against the limits.
    const int32_t points = maker->getTeamPoints(team);
    if (Label* label = requiredLabel(teamLabelName(layout, "Point", team))) {
        ColoredText().add("Points: ", kCaption).add(points, kFigure).add("/", kFigure).add(mPointLimit, kFigure).applyTo(*label);
        if (mPointLimit < points) {
            label->setColor(ConsoleColors::getInstance().colorAt(kRed));
            mWithinLimits = false;
        }
    } else if (mPointLimit < points) {
        mWithinLimits = false;
    }
    const int32_t weight = maker->getTeamWeight(team);
    if (Label* label = requiredLabel(teamLabelName(layout, "Weight", team))) {
        ColoredText().add("Weight: ", kCaption).add(weight, kFigure).add("/", kFigure).add(mWeightLimit, kFigure).applyTo(*label);
        if (mWeightLimit < weight) {
            label->setColor(ConsoleColors::getInstance().colorAt(kRed));
            mWithinLimits = false;
        }
    } else if (mWeightLimit < weight) {
        mWithinLimits = false;
    }
}

Label* PointWeightManager::requiredLabel(const std::string& name)
{
    Label* label = findLabel(name);
    // mReported holds the names already logged, so each missing label is logged once for the life
    // of the manager.
    if (label == nullptr && mReported.insert(name).second)
        ErrorLog::error("PointWeightManager::refresh(): no label %s\n", name.c_str());
    return label;
}

Label* PointWeightManager::summaryLabel(const char* name)
{
    Label* label = findLabel(name);
    if (label == nullptr && mReported.insert(name).second)
        ErrorLog::error("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type with "
                        "name: [%s].\n",
                        name);
    return label;
}

void PointWeightManager::refreshSummary(int32_t team)
{
    MatchMaker* maker = MatchMaker::getInstance();
    const int32_t p = maker->getCurrentPoints();
    const int32_t w = maker->getCurrentWeight();
    // What this vehicle could still have: the limit, plus its own totals, minus the team's. With a
    // limit of 100, team points of 80 and this vehicle's 30, the summary shows "30/50". The sum is
    // done in 64 bits.
    const int64_t pointsLeft = int64_t(mPointLimit) + p - maker->getTeamPoints(team);
    const int64_t weightLeft = int64_t(mWeightLimit) + w - maker->getTeamWeight(team);
    ColoredText text;
    text.add("Points:", kCaption)
        .add(std::to_string(p) + "/" + std::to_string(pointsLeft), kFigure)
        .add(" Weight:", kCaption)
        .add(std::to_string(w) + "/" + std::to_string(weightLeft), kFigure);
    for (const char* name : kSummaryLabels) {
        Label* label = summaryLabel(name);
        if (label == nullptr)
            continue;
        text.applyTo(*label);
        // Red whenever any team was over a limit in the last team pass, not only the current
        // vehicle's team.
        if (!mWithinLimits)
            label->setColor(ConsoleColors::getInstance().colorAt(kRed));
    }
}

void PointWeightManager::setPointsWeightText(Label& label, int32_t points, int32_t weight)
{
    ColoredText text;
    text.add("Points: ", kCaption).add(points, kFigure);
    // A weight of -1 leaves out the weight part.
    if (weight != -1)
        text.add(" Weight:", kCaption).add(weight, kFigure);
    text.applyTo(label);
}

void registerPointWeightCommands()
{
    // The command object is built on the first call only and lives for the rest of the run, so
    // repeated calls make no second command.
    static NoLimitsCommand noLimits;
}
