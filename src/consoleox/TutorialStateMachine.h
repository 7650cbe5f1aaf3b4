#pragma once
// The tutorial: a state machine read from "text/tutorial.tsm". Each state shows text
// balloons ("overlays") over the console UI and may play a sound when entered; named
// events move it from state to state. It listens to every event (never claiming one),
// draws the current state's balloons while switched on, and five developer commands
// ("toggletutorial", "showtutorialstate", "settutorialstate", "showtutorialmachine",
// "settutorialcolor") inspect and drive it.
//
// File lines (tokens split at spaces; a double-quoted run is one token):
//   s: <state> <sound file or -> <number> [overlay names...]
//   t: <source state or -> <EventName[/parameter]> <target state, TutorialOn or TutorialOff>
//   o: <overlay> <anchorX> <anchorY> <kept> <kept> <pointerX> <pointerY> <text, "|" between lines>
//   lines starting with ' or / are comments.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "event/EventHandler.h"
#include "util/Color.h"

class SoundInterface;

class TutorialStateMachine : public event::EventHandler {
public:
    struct Overlay {
        float anchorX = 0.0f;
        float anchorY = 0.0f;
        float keptX = 0.0f; // read and kept, not used in drawing
        float keptY = 0.0f;
        float pointerX = -1.0f; // negative: no pointer
        float pointerY = -1.0f;
        std::string text;
    };
    struct State {
        std::string sound; // "-" for none
        int32_t number = 0;
        std::vector<std::string> overlays;
    };
    struct Transition {
        int32_t eventType = 0;
        std::string parameter; // empty: any text
        std::string target;
    };
    using Transitions = std::multimap<std::string, Transition>;

    // Created on first use (off, empty); lives until the process ends.
    static TutorialStateMachine& getInstance();
    // Forgets the machine, so that the next getInstance makes a fresh one (tests).
    static void reset();
    // The developer commands; idempotent.
    static void registerCommands();

    TutorialStateMachine();
    ~TutorialStateMachine() override;

    bool handleEvent(const event::Event& event) override;
    virtual bool setState(const std::string& name);
    // The balloons in their own 2-D console pass while on.
    virtual void draw();
    virtual float getAlpha() const { return mAlpha; }
    virtual void setAlpha(float alpha) { mAlpha = alpha; }
    virtual Color getForegroundColor() const { return mForeground; }
    virtual Color getBackgroundColor() const { return mBackground; }
    virtual void setColors(Color foreground, Color background);
    // Reads the file into the tables, enters "Start" and validates.
    virtual void loadFile(const std::string& path);
    virtual void validate();
    virtual int32_t getSound() const { return mSound; }
    virtual void setSound(int32_t handle) { mSound = handle; }
    virtual bool isOn() const { return mOn; }
    virtual void setOn(bool on) { mOn = on; }
    // Empty while no state is current.
    virtual std::string getCurrentStateName() const;

    // Adds every line of the stream to the tables (malformed lines are logged and skipped).
    void read(const std::string& text);
    // One line's tokens: split at spaces, a double-quoted run is one token.
    static std::vector<std::string> tokenize(const std::string& line);
    // The machine as "showtutorialmachine" prints it.
    std::string describe() const;

    // The sound output used for state sounds (default: the process-wide one). Not owned.
    void setSoundInterface(SoundInterface* sound) { mSoundOutput = sound; }

    const std::map<std::string, Overlay>& getOverlays() const { return mOverlays; }
    const std::map<std::string, State>& getStates() const { return mStates; }
    const Transitions& getTransitions() const { return mTransitions; }

private:
    void readLine(const std::string& line);
    void readState(const std::vector<std::string>& tokens, const std::string& line);
    void readTransition(const std::vector<std::string>& tokens, const std::string& line);
    void readOverlay(const std::vector<std::string>& tokens, const std::string& line);
    void playStateSound(const std::string& file);
    SoundInterface& sound();
    // Takes the first transition of the range that fits the event; true when one was taken.
    bool follow(Transitions::const_iterator begin, Transitions::const_iterator end, const event::Event& event);

    float mAlpha = 1.0f;
    bool mOn = false;
    std::map<std::string, Overlay> mOverlays;
    std::map<std::string, State> mStates;
    Transitions mTransitions;
    std::map<std::string, State>::const_iterator mCurrent;
    bool mHasCurrent = false;
    Transitions::const_iterator mStateBegin, mStateEnd; // out of the current state
    Transitions::const_iterator mAnyBegin, mAnyEnd;     // source "-"
    int32_t mSound = 0;
    Color mForeground = Color(0);
    Color mBackground = Color(240, 240, 240, 255);
    SoundInterface* mSoundOutput = nullptr;
};
