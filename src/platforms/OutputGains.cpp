#include "platforms/OutputGains.h"

#include <algorithm>

namespace {

struct Gain {
    float value = 1.0f;
    std::function<void(float)> apply;
};

Gain& gain(OutputLine line)
{
    static Gain gains[2];
    return gains[line == OutputLine::Sound ? 0 : 1];
}

} // namespace

float outputGain(OutputLine line) { return gain(line).value; }

void setOutputGain(OutputLine line, float value)
{
    Gain& g = gain(line);
    g.value = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    if (g.apply)
        g.apply(g.value);
}

void setOutputGainApplier(OutputLine line, std::function<void(float)> apply)
{
    gain(line).apply = std::move(apply);
}
