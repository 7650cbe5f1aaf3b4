#pragma once
// The point and weight limits of the scenario being played, as its arena reads them; a
// limit of 0 means none. The scenario screens read them to check the player's vehicles.
// The developer switch (console command "nolimits") lifts both for the rest of the run.

#include <cstdint>

#include "util/Singleton.h"

class PointWeightManager : public Singleton<PointWeightManager> {
public:
    static PointWeightManager* getInstance() { return instance(); }

    void init(int32_t pointLimit, int32_t weightLimit)
    {
        mPointLimit = pointLimit;
        mWeightLimit = weightLimit;
    }
    int32_t getPointLimit() const { return mNoLimits ? 0 : mPointLimit; }
    int32_t getWeightLimit() const { return mNoLimits ? 0 : mWeightLimit; }
    // Refreshes the vehicle-slot labels and team totals of the selection screen (none yet).
    void refresh() {}
    // Nothing switches the limits on again.
    void disableLimits() { mNoLimits = true; }

private:
    int32_t mPointLimit = 0;
    int32_t mWeightLimit = 0;
    bool mNoLimits = false;
};
