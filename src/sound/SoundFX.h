#pragma once
// The sound event map: "sounds/sounds.map" binds sounds to event types. Read once when the
// map is made (every named sound is loaded then); as a handler at the front of the chain it
// plays or stops the bound sounds of each dispatched event and never consumes one.
//
// Lines: event name, command ("none", "play", "play1", "loop", "stop"), then a file name
// (with an optional volume in percent) or, for "stop", a second event name; separated by
// any of "=, \n\r\t". A line whose first token starts with "'" is a comment.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "event/EventHandler.h"

class SoundInterface;

class SoundFX : public event::EventHandler {
public:
    enum Kind : int32_t { None = 0, Play = 1, PlayOnce = 2, Stop = 3 };
    struct SoundAction {
        int32_t soundId = 0;
        int32_t kind = None;
    };

    // Reads the map and registers itself at the front of the handler chain. The sounds go
    // to `sound` (null: the process-wide sound interface), which must outlive this object.
    explicit SoundFX(const std::string& mapFileName, SoundInterface* sound = nullptr);
    ~SoundFX() override;
    SoundFX(const SoundFX&) = delete;
    SoundFX& operator=(const SoundFX&) = delete;

    void reloadEventMap(const std::string& fileName);
    bool handleEvent(const event::Event& event) override;

    // Event type -> actions, in the order their lines were read.
    const std::multimap<int32_t, SoundAction>& actions() const { return mActions; }

private:
    void readLine(const std::string& line);
    void addSound(const std::vector<std::string>& tokens, int32_t type, int32_t kind, bool looping);

    SoundInterface& mSound;
    std::multimap<int32_t, SoundAction> mActions;
    bool mPlayedOnce = false; // one latch for every play-once action
};
