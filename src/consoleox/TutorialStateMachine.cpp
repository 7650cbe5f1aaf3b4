/*
 * Runs the tutorial from a script whose state, transition and overlay lines fill three tables,
 * with transitions in a multimap keyed by source state. Entering a state caches two ranges of that
 * multimap, the current state's transitions and those whose source is "-", and handleEvent matches
 * each event against both, calling setState for the first fit in each. Key presses only post
 * previous or next page events. While the tutorial is on, draw shows the current state's overlays
 * as callouts. One instance lives in a manager slot, and state sounds go to an injected output or
 * the process-wide one.
 */
#include "consoleox/TutorialStateMachine.h"

#include <cstdlib>
#include <tuple>

#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "sound/SoundInterface.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace {

std::unique_ptr<TutorialStateMachine>& tutorialSlot() { return util::managerSlot<TutorialStateMachine, ShutdownStage::Screens>(); }

// DirectInput key codes of the keys that page through the tutorial.
constexpr int32_t KEY_UP = 200;
constexpr int32_t KEY_PAGE_UP = 201;
constexpr int32_t KEY_DOWN = 208;
constexpr int32_t KEY_PAGE_DOWN = 209;
constexpr int32_t KEY_PAD_8 = 72;
constexpr int32_t KEY_PAD_9 = 73;
constexpr int32_t KEY_PAD_2 = 80;
constexpr int32_t KEY_PAD_3 = 81;

void stripLineEnd(std::string& line)
{
    // "t: a b c \r\n" becomes "t: a b c".
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
}

} // namespace

TutorialStateMachine& TutorialStateMachine::getInstance()
{
    std::unique_ptr<TutorialStateMachine>& machine = tutorialSlot();
    if (!machine) {
        machine = std::make_unique<TutorialStateMachine>();
        registerCommands();
    }
    return *machine;
}

void TutorialStateMachine::reset() { tutorialSlot().reset(); }

TutorialStateMachine::TutorialStateMachine()
{
    // All ranges are empty until a state is entered, so handleEvent follows nothing before then.
    mStateBegin = mStateEnd = mAnyBegin = mAnyEnd = mTransitions.end();
}

TutorialStateMachine::~TutorialStateMachine() = default;

SoundInterface& TutorialStateMachine::sound()
{
    return mSoundOutput != nullptr ? *mSoundOutput : *SoundInterface::getInstance();
}

void TutorialStateMachine::setColors(Color foreground, Color background)
{
    mForeground = foreground;
    mBackground = background;
}

// Empty before any state has been entered.
std::string TutorialStateMachine::getCurrentStateName() const { return mHasCurrent ? mCurrent->first : std::string(); }

// ---- reading ----

std::vector<std::string> TutorialStateMachine::tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    bool inToken = false;
    bool quoted = false;
    for (char c : line) {
        // Quotes toggle and are dropped, so `x "two words" y` gives three tokens and `x "" y`
        // gives an empty middle one; tabs are not separators.
        if (c == '"') {
            quoted = !quoted;
            inToken = true; // "" is an empty token of its own
        } else if (c == ' ' && !quoted) {
            if (inToken)
                tokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (inToken)
        tokens.push_back(token);
    return tokens;
}

void TutorialStateMachine::loadFile(const std::string& path)
{
    PackedFile file;
    std::string text;
    if (file.open(path))
        for (int32_t c = file.getc(); c >= 0; c = file.getc())
            text += static_cast<char>(c);
    file.close();
    // A missing file and an empty one are treated alike: the tables stay as they were.
    if (text.empty()) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("Unable to open state machine input file '" + path + "'");
        return;
    }
    read(text);
    // "Start" is entered only after the whole text is read, so the cached ranges cover every
    // transition.
    setState("Start");
    validate();
}

void TutorialStateMachine::read(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break is still read; a text ending in one adds no empty line.
        if (end == std::string::npos)
            end = text.size();
        readLine(text.substr(start, end - start));
        start = end + 1;
    }
}

void TutorialStateMachine::readLine(const std::string& text)
{
    std::string line = text;
    stripLineEnd(line);
    const std::vector<std::string> tokens = tokenize(line);
    // Blank lines are skipped.
    if (tokens.empty())
        return;
    const std::string& kind = tokens[0];
    if (kind == "s:")
        readState(tokens, line);
    else if (kind == "t:")
        readTransition(tokens, line);
    else if (kind == "o:")
        readOverlay(tokens, line);
    else if (!kind.empty() && (kind[0] == '\'' || kind[0] == '/'))
        return; // comment
    else
        ErrorLog::error("unknown line in tutorial state file '%s'\n", line.c_str());
}

void TutorialStateMachine::readState(const std::vector<std::string>& tokens, const std::string& line)
{
    if (tokens.size() < 4) {
        ErrorLog::error("invalid s: line (< 4 args) in tutorial state file '%s'\n", line.c_str());
        return;
    }
    State state;
    state.sound = tokens[2];
    // A number that does not parse becomes 0.
    state.number = std::atoi(tokens[3].c_str());
    // Every token from the fifth on names an overlay.
    state.overlays.assign(tokens.begin() + 4, tokens.end());
    mStates.emplace(tokens[1], std::move(state)); // the first definition wins
}

void TutorialStateMachine::readTransition(const std::vector<std::string>& tokens, const std::string& line)
{
    if (tokens.size() != 4) {
        ErrorLog::error("invalid t: line (< 4 args) in tutorial state file '%s'\n", line.c_str());
        return;
    }
    std::vector<std::string> pieces;
    ::tokenize(tokens[2], "/", pieces); // empty pieces dropped
    std::string name = tokens[2];
    Transition transition;
    // "KeyPress/abc" splits into two pieces, giving name "KeyPress" and parameter "abc"; any other
    // count keeps the whole token as the name.
    if (pieces.size() == 2) {
        name = pieces[0];
        transition.parameter = pieces[1];
    }
    transition.eventType = eventTypeFromName(name);
    // Type 0 means the name is unknown, and the line is dropped.
    if (transition.eventType == 0) {
        ErrorLog::error("Invalid transition event '%s' specified\n", name.c_str());
        return;
    }
    transition.target = tokens[3];
    // Inserted after every equal key: file order among one source's transitions.
    mTransitions.emplace(tokens[1], std::move(transition));
}

void TutorialStateMachine::readOverlay(const std::vector<std::string>& tokens, const std::string& line)
{
    if (tokens.size() != 9) {
        ErrorLog::error("invalid o: line (must be 7 args) in tutorial state file '%s'\n", line.c_str());
        return;
    }
    // Text that does not parse becomes 0.
    const auto number = [&tokens](std::size_t i) { return static_cast<float>(std::atof(tokens[i].c_str())); };
    Overlay overlay;
    overlay.anchorX = number(2);
    overlay.anchorY = number(3);
    overlay.keptX = number(4);
    overlay.keptY = number(5);
    overlay.pointerX = number(6);
    overlay.pointerY = number(7);
    overlay.text = tokens[8];
    // emplace keeps the first overlay of a name.
    mOverlays.emplace(tokens[1], std::move(overlay));
}

void TutorialStateMachine::validate()
{
    // Problems are only logged; nothing is removed from the tables.
    for (const auto& [name, state] : mStates) {
        if (mTransitions.count(name) == 0)
            ErrorLog::error("Couldn't find transition out of state '%s'\n", name.c_str());
        for (const std::string& overlay : state.overlays)
            if (mOverlays.count(overlay) == 0)
                ErrorLog::error("Couldn't find named overlay '%s'\n", overlay.c_str());
    }
    for (const auto& [source, transition] : mTransitions) {
        // "-" is the wildcard source and has no state of its own.
        if (source != "-" && mStates.count(source) == 0)
            ErrorLog::error("Couldn't find source state '%s' to go with transition.\n", source.c_str());
        if (mStates.count(transition.target) == 0)
            ErrorLog::error("Couldn't find target state '%s' to go with transition.\n", transition.target.c_str());
    }
}

// ---- running ----

bool TutorialStateMachine::setState(const std::string& name)
{
    // These two names only switch the tutorial on or off; the current state and its ranges stay as
    // they are.
    if (name == "TutorialOn") {
        setOn(true);
        return true;
    }
    if (name == "TutorialOff") {
        setOn(false);
        return true;
    }
    const auto found = mStates.find(name);
    if (found == mStates.end()) {
        ErrorLog::error("Tutorial transition to invalid state '%s'\n", name.c_str());
        return false;
    }
    mCurrent = found;
    mHasCurrent = true;
    // The sound plays only while on, and "-" means none.
    if (mOn && found->second.sound != "-")
        playStateSound(found->second.sound);
    std::tie(mStateBegin, mStateEnd) = mTransitions.equal_range(found->first);
    // Both ranges are recomputed on each entry.
    std::tie(mAnyBegin, mAnyEnd) = mTransitions.equal_range("-");
    return true;
}

void TutorialStateMachine::playStateSound(const std::string& file)
{
    SoundInterface& output = sound();
    // The previous state sound is stopped and freed first, so at most one plays.
    if (mSound != 0) {
        output.stopSound(mSound);
        output.freeSound(mSound);
        mSound = 0;
    }
    const int32_t id = output.loadSound(file);
    // A 0 id means the sound failed to load; mSound stays 0.
    if (id == 0)
        return;
    SoundProperties properties = output.getSoundProperties(id);
    properties.setVolume(1.0f);
    properties.setPlaybackType(SoundProperties::Plain);
    properties.clearPosition();
    output.setSoundProperties(id, properties);
    output.playSound(id);
    mSound = id;
}

bool TutorialStateMachine::follow(Transitions::const_iterator begin, Transitions::const_iterator end,
                                  const event::Event& event)
{
    for (auto it = begin; it != end; ++it) {
        const Transition& transition = it->second;
        if (transition.eventType != event.type)
            continue;
        // A non-empty parameter must equal the event's text exactly.
        if (!transition.parameter.empty() && transition.parameter != event.s)
            continue;
        // A copy: entering the state recomputes the ranges this walk came from.
        const std::string target = transition.target;
        setState(target);
        return true;
    }
    return false;
}

bool TutorialStateMachine::handleEvent(const event::Event& event)
{
    if (event.type == event::KeyPress) {
        const bool numLock = (event.mod & event::ModNumLock) != 0;
        const int32_t key = event.i;
        // The keypad keys count only while NumLock is off.
        if (key == KEY_UP || key == KEY_PAGE_UP || (!numLock && (key == KEY_PAD_8 || key == KEY_PAD_9)))
            EventQueue::post(event::Event(event::TutorialPrevUI));
        else if (key == KEY_DOWN || key == KEY_PAGE_DOWN || (!numLock && (key == KEY_PAD_2 || key == KEY_PAD_3)))
            EventQueue::post(event::Event(event::TutorialNextUI));
        // Key presses never drive transitions.
        return false;
    }
    // Copies: a state change recomputes both ranges. Both walks run, so one event can
    // change the state twice.
    const auto anyBegin = mAnyBegin;
    const auto anyEnd = mAnyEnd;
    follow(mStateBegin, mStateEnd, event);
    follow(anyBegin, anyEnd, event);
    return false;
}

void TutorialStateMachine::draw()
{
    // Nothing is drawn while off, nearly transparent (below 0.01) or before any state.
    if (!mOn || mAlpha < 0.01f || !mHasCurrent)
        return;
    beginConsole2D();
    for (const std::string& name : mCurrent->second.overlays) {
        const auto found = mOverlays.find(name);
        // Unknown overlay names are skipped here; validate has already logged them.
        if (found == mOverlays.end())
            continue;
        const Overlay& o = found->second;
        ComponentTree::drawCallout(o.text, o.anchorX, o.anchorY, o.pointerX, o.pointerY, mForeground, mBackground,
                                   mAlpha);
    }
    // Queued text is flushed before the 2-D pass ends.
    Alphabet::getInstance().flush();
    endConsole2D();
}
