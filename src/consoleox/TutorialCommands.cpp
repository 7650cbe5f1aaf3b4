// The tutorial's developer commands. Each replies its help text and changes nothing when
// it gets the wrong number of tokens (the command word counts as token 0).

#include <cerrno>
#include <cstdlib>

#include "consoleox/TutorialStateMachine.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/console/ConsoleCommand.h"

namespace {

// The first use creates the machine, which registers these commands.
TutorialStateMachine& machine() { return TutorialStateMachine::getInstance(); }

// The C library's strtoul with base 0 as on a system whose unsigned long has 32 bits:
// out of range gives 0xFFFFFFFF, a minus sign negates modulo 2^32.
uint32_t parseColor(const std::string& text)
{
    const char* at = text.c_str();
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f' || *at == '\v')
        ++at;
    bool negative = false;
    if (*at == '-' || *at == '+') {
        negative = *at == '-';
        // strtoull would accept one sign itself; reading it here lets a second sign be refused and
        // lets the minus be applied modulo 2^32.
        ++at;
    }
    if (*at == '-' || *at == '+')
        return 0; // a second sign: no number
    errno = 0;
    // Base 0 takes "0x10" as 16, "010" as 8 and "10" as 10.
    const unsigned long long value = std::strtoull(at, nullptr, 0);
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    const auto low = static_cast<uint32_t>(value);
    // "-1" gives 0 - 1, which is 0xFFFFFFFF.
    return negative ? static_cast<uint32_t>(0u - low) : low;
}

Color colorFromPacked(uint32_t packed)
{
    // The first argument comes from bits 0–7 and the fourth from bits 24–31, so 0xFF000080 gives
    // (0x80, 0, 0, 0xFF).
    return Color(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                 static_cast<int>((packed >> 16) & 0xFF), static_cast<int>(packed >> 24));
}

class ToggleTutorialCommand : public ConsoleCommand {
public:
    ToggleTutorialCommand() : ConsoleCommand("toggletutorial") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        machine().setOn(!machine().isOn());
        // Switching on also posts DoLoseFocus; switching off posts nothing.
        if (machine().isOn())
            EventQueue::post(event::Event(event::DoLoseFocus));
        return std::string("Tutorial is now ") + (machine().isOn() ? "on" : "off.") + "\n";
    }
    std::string help() override
    {
        return std::string("ToggleTutorial: switches the tutorial on or off. (Currently ") +
               (machine().isOn() ? "on" : "off") + ".)\n";
    }
    bool isListed() override { return true; }
};

class ShowTutorialStateCommand : public ConsoleCommand {
public:
    ShowTutorialStateCommand() : ConsoleCommand("showtutorialstate") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        return "Current tutorial state is '" + machine().getCurrentStateName() + "'\n";
    }
    std::string help() override { return "ShowTutorialState: displays the current state of the tutorial state machine.\n"; }
};

class SetTutorialStateCommand : public ConsoleCommand {
public:
    SetTutorialStateCommand() : ConsoleCommand("settutorialstate") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        // "TutorialOn" and "TutorialOff" are accepted too, since setState handles them.
        if (machine().setState(tokens[1]))
            return "Current tutorial state is now '" + machine().getCurrentStateName() + "'\n";
        return "Can't change state to '" + tokens[1] + "' - it's invalid.\n";
    }
    std::string help() override
    {
        return "SetTutorialState newstate: Changes the current tutorial state to newstate, if it's valid.\n";
    }
};

class ShowTutorialMachineCommand : public ConsoleCommand {
public:
    ShowTutorialMachineCommand() : ConsoleCommand("showtutorialmachine") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        return machine().describe();
    }
    std::string help() override { return "ShowTutorialMachine: displays the entire tutorial state machine.\n"; }
};

class SetTutorialColorCommand : public ConsoleCommand {
public:
    SetTutorialColorCommand() : ConsoleCommand("settutorialcolor") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 3)
            return help();
        // Each colour is parsed on its own, so "0" gives all four parts zero.
        machine().setColors(colorFromPacked(parseColor(tokens[1])), colorFromPacked(parseColor(tokens[2])));
        return "New colors have been set.\n";
    }
    std::string help() override
    {
        return "SetTutorialColor forecolor backcolor: Changes the colors used to draw the tutorial.\n Example: "
               "settutorialcolor 0xFFFFFFFF 0";
    }
};

std::string describeTransitions(const TutorialStateMachine::Transitions& all, const std::string& source)
{
    std::string text;
    // One source's transitions in file order; a parameter is printed after a slash.
    const auto [begin, end] = all.equal_range(source);
    for (auto it = begin; it != end; ++it) {
        const TutorialStateMachine::Transition& t = it->second;
        text += "  " + std::string(event::eventName(t.eventType));
        if (!t.parameter.empty())
            text += "/" + t.parameter;
        text += " -> " + t.target + "\n";
    }
    return text;
}

} // namespace

std::string TutorialStateMachine::describe() const
{
    std::string text;
    for (const auto& entry : mStates)
        text += "State: " + entry.first + "\n" + describeTransitions(mTransitions, entry.first);
    // States come in name order, then the transitions whose source is "-", which fire from any
    // state.
    text += "All states: \n" + describeTransitions(mTransitions, "-");
    return text;
}

void TutorialStateMachine::registerCommands()
{
    static ToggleTutorialCommand toggle;
    static ShowTutorialStateCommand showState;
    static SetTutorialStateCommand setState;
    static ShowTutorialMachineCommand showMachine;
    static SetTutorialColorCommand setColor;
}
