#pragma once
// A mixer for tests: one volume control with the given bounds whose value is stored; any
// call can be made to fail with a result code; every value set is kept in order.

#include <vector>

#include "platforms/MixerLines.h"

class FakeMixer : public MixerBackend {
public:
    uint32_t minimum = 0;
    uint32_t maximum = 65535;
    uint32_t value = 0;
    int32_t openResult = MMSYSERR_NOERROR;
    int32_t lineResult = MMSYSERR_NOERROR;
    int32_t controlsResult = MMSYSERR_NOERROR;
    int32_t setResult = MMSYSERR_NOERROR;
    int32_t getResult = MMSYSERR_NOERROR;
    uint32_t askedComponent = 0;
    std::vector<uint32_t> sets;
    bool closed = false;

    int32_t open() override { return openResult; }
    int32_t getLineInfo(uint32_t componentType, uint32_t& lineId) override
    {
        askedComponent = componentType;
        lineId = 7;
        return lineResult;
    }
    int32_t getVolumeControl(uint32_t, MixerControl& control) override
    {
        control = {3, minimum, maximum};
        return controlsResult;
    }
    int32_t setControlValue(uint32_t, uint32_t newValue) override
    {
        sets.push_back(newValue);
        if (setResult == MMSYSERR_NOERROR)
            value = newValue;
        return setResult;
    }
    int32_t getControlValue(uint32_t, uint32_t& out) override
    {
        out = value;
        return getResult;
    }
    void close() override { closed = true; }
};
