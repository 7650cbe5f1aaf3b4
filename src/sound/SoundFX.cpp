/*
 * Reads an event map into a multimap from event type to sound actions, loading each named sound as
 * its line is read. Then, as an event handler, it runs the actions bound to each dispatched event.
 * A stop line copies the play actions of another event that were read before it, so line order
 * matters. A single flag lets only one play-once action sound between mouse-down events.
 */
#include "sound/SoundFX.h"

#include <cstdio>
#include <vector>

#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "sound/AtoiClamped.h"
#include "sound/SoundInterface.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace {

// Mouse-down notifications re-arm the play-once latch.
constexpr int32_t MouseDownLeftNotifyType = 7;
constexpr int32_t MouseDownRightNotifyType = 8;

} // namespace

SoundFX::SoundFX(const std::string& mapFileName, SoundInterface* sound)
    : mSound(sound != nullptr ? *sound : *SoundInterface::getInstance())
{
    // mSound is bound in the initializer list before the map is read, because reading loads sounds
    // through it.
    reloadEventMap(mapFileName);
    EventQueue::registerHandler(this, 0);
}

SoundFX::~SoundFX() { mActions.clear(); }

void SoundFX::reloadEventMap(const std::string& fileName)
{
    // Cleared first, so a file that fails to open leaves no actions.
    mActions.clear();
    PackedFile file;
    if (!file.open(fileName)) {
        // Logged and shown on standard error; the game goes on without these sounds.
        const std::string line =
            ErrorLog::formatError("SoundFX::reloadEventMap failure: %s Not a valid file name.\n", fileName.c_str());
        std::fputs(line.c_str(), stderr);
        return;
    }
    // Lines longer than the buffer are read as pieces of 127 characters, each a line.
    char buffer[128];
    while (file.gets(buffer, sizeof buffer) == 1)
        readLine(buffer);
    file.close();
}

void SoundFX::readLine(const std::string& line)
{
    std::vector<std::string> tokens;
    tokenize(line, "=, \n\r\t", tokens);
    if (tokens.empty() || tokens[0][0] == '\'')
        return;
    if (tokens.size() == 1) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        ErrorLog::error("SoundFX::reloadEventMap has bogus line:\n   '%s'\n", text.c_str());
        return;
    }
    const int32_t type = eventTypeFromName(tokens[0]);
    if (type == 0) {
        ErrorLog::error("SoundFX::reloadEventMap doesn't know about event '%s'\n", tokens[0].c_str());
        return;
    }
    const std::string& command = tokens[1];
    if (command == "none") {
        mActions.insert({type, {0, None}});
    } else if (command == "stop") {
        if (tokens.size() < 3) {
            ErrorLog::error("SoundFX::reloadEventMap stop command requires an event name.\n");
            return;
        }
        // Only Play actions already read for the named event are copied, as Stop actions; play1
        // actions are not. Example: after "A play x.wav" and "B stop A", event B stops x.wav's id,
        // but a play line for A after the stop line is not covered.
        const auto [first, last] = mActions.equal_range(eventTypeFromName(tokens[2]));
        // An unknown event name gives type 0, which has no actions, so it is reported as not
        // found.
        if (first == last) {
            ErrorLog::error("SoundFX::reloadEventMap didn't find Event '%s' to stop\n", tokens[2].c_str());
            return;
        }
        std::vector<SoundAction> stops;
        for (auto it = first; it != last; ++it)
            if (it->second.kind == Play)
                stops.push_back({it->second.soundId, Stop});
        for (const SoundAction& stop : stops)
            mActions.insert({type, stop});
    } else if (command == "play" || command == "play1" || command == "loop") {
        if (tokens.size() < 3) {
            ErrorLog::error("SoundFX::reloadEventMap play and loop require a filename\n");
            return;
        }
        // loop makes a Play action whose sound loops; play1 plays only while the latch is open.
        addSound(tokens, type, command == "play1" ? PlayOnce : Play, command == "loop");
    } else {
        ErrorLog::error("SoundFX::reloadEventMap bad command '%s'\n", command.c_str());
    }
}

void SoundFX::addSound(const std::vector<std::string>& tokens, int32_t type, int32_t kind, bool looping)
{
    // Every line loads its file again: each gets an id of its own.
    const int32_t id = mSound.loadSound(tokens[2]);
    if (id == 0) {
        ErrorLog::error("SoundFX::reloadEventMap couldn't find sound '%s'\n", tokens[2].c_str());
        return;
    }
    mActions.insert({type, {id, kind}});
    // The volume is read only when there are exactly four tokens: "80" gives 0.8, and a fifth
    // token leaves full volume.
    const float volume = tokens.size() == 4 ? static_cast<float>(atoiClamped(tokens[3])) * 0.01f : 1.0f;
    // Read, changed and written back, so the interface's other settings for the id survive.
    SoundProperties properties = mSound.getSoundProperties(id);
    properties.setVolume(volume);
    if (looping)
        properties.setPlaybackType(SoundProperties::PlainLooping);
    mSound.setSoundProperties(id, properties);
}

bool SoundFX::handleEvent(const event::Event& event)
{
    if (event.type == MouseDownLeftNotifyType || event.type == MouseDownRightNotifyType)
        mPlayedOnce = false;
    // Every event runs its (possibly empty) list of actions and is named in the log.
    ErrorLog::warning("Event:%s\n", eventName(event.type));
    const auto [first, last] = mActions.equal_range(event.type);
    for (auto it = first; it != last; ++it) {
        const SoundAction& action = it->second;
        switch (action.kind) {
        case Play:
            mSound.playSound(action.soundId);
            break;
        case PlayOnce:
            if (!mPlayedOnce) {
                mSound.playSound(action.soundId);
                // Closing the latch here blocks every later play-once action, in this event or
                // later ones, until the next mouse-down.
                mPlayedOnce = true;
            }
            break;
        case Stop:
            mSound.stopSound(action.soundId);
            break;
        default:
            break;
        }
    }
    // Never consumes the event, so handlers after this one still see it.
    return false;
}
