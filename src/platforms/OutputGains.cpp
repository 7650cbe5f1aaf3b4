/*
 * Holds one gain and one optional applier for each output line in a two-slot static array. Setting
 * a gain clamps it to 0..1, with NaN becoming 0, and passes it at once to any device that has
 * registered.
 */
#include "platforms/OutputGains.h"

#include <algorithm>

namespace {

struct Gain {
    float value;
    OutputGainApplier apply;
    void* device;
};

Gain gains[2] = {{1.0f, nullptr, nullptr}, {1.0f, nullptr, nullptr}};

Gain& gain(OutputLine line) { return gains[line == OutputLine::Sound ? 0 : 1]; }

} // namespace

float outputGain(OutputLine line) { return gain(line).value; }

void setOutputGain(OutputLine line, float value)
{
    Gain& g = gain(line);
    g.value = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    if (g.apply != nullptr)
        g.apply(g.device, g.value);
}

void setOutputGainApplier(OutputLine line, OutputGainApplier apply, void* device)
{
    gain(line).apply = apply;
    gain(line).device = device;
}
