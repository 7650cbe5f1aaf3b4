#pragma once
// Where the world objects that sounds follow are now: the sound interface's update asks it
// by object ID on every pass of the main loop.

#include "sound/SoundInterface.h"

class WorldSoundFunctor : public SoundPositionFunctor {
public:
    // The visible object's position; false (with a warning) when the ID is stale, so that
    // the sound interface stops and detaches the sound.
    bool getObjectPosition(int32_t objectId, math::Point& position) override;
};
