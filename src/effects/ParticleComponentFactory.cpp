/*
 * Turns a description text into a new component of one kind. Each builder reads the text's first
 * whitespace-delimited word and compares it exactly, case included, with the class names of its
 * kind. On a match it default-constructs that class and hands it the whole text through
 * buildFromString. Any other word, including the empty word of a blank text, gives null. The
 * builders keep no state, so they can be called in any order.
 */
#include "effects/ParticleComponentFactory.h"

#include "effects/BoxGenerator.h"
#include "effects/FanGenerator.h"
#include "effects/FlashGenerator.h"
#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"

namespace effects {

namespace {

// Skips leading whitespace and returns the run up to the next whitespace or the end. For "
// TimeKiller 3", start is 2 and the next space is at 12, so the word is the ten characters
// "TimeKiller". When no whitespace follows, npos - start is a huge length that substr cuts at the
// end of the text.
std::string firstWord(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_first_of(" \t\r\n\f\v", start) - start);
}

// The component gets the whole text, class word included, so each class's pattern begins with its
// own name.
template <class Base, class Made>
std::unique_ptr<Base> configured(const std::string& description)
{
    std::unique_ptr<Base> component = std::make_unique<Made>();
    component->buildFromString(description);
    return component;
}

} // namespace

std::unique_ptr<ParticleGenerator> buildGenerator(const std::string& description)
{
    const std::string word = firstWord(description);
    if (word == "FountainGenerator")
        return configured<ParticleGenerator, FountainGenerator>(description);
    // Whole words are compared, so "PulseFountainGenerator" never matches the shorter
    // "FountainGenerator" test above it.
    if (word == "PulseFountainGenerator")
        return configured<ParticleGenerator, PulseFountainGenerator>(description);
    if (word == "FlashGenerator")
        return configured<ParticleGenerator, FlashGenerator>(description);
    if (word == "BoxGenerator")
        return configured<ParticleGenerator, BoxGenerator>(description);
    if (word == "FanGenerator")
        return configured<ParticleGenerator, FanGenerator>(description);
    return nullptr;
}

std::unique_ptr<ParticleMover> buildMover(const std::string& description)
{
    const std::string word = firstWord(description);
    if (word == "DefaultMover")
        return configured<ParticleMover, DefaultMover>(description);
    if (word == "GravityMover")
        return configured<ParticleMover, GravityMover>(description);
    if (word == "GravityAirMover")
        return configured<ParticleMover, GravityAirMover>(description);
    if (word == "JitterMover")
        return configured<ParticleMover, JitterMover>(description);
    return nullptr;
}

std::unique_ptr<ParticleKiller> buildKiller(const std::string& description)
{
    const std::string word = firstWord(description);
    if (word == "TimeKiller")
        return configured<ParticleKiller, TimeKiller>(description);
    if (word == "FloorKiller")
        return configured<ParticleKiller, FloorKiller>(description);
    return nullptr;
}

std::unique_ptr<ParticleForger> buildForger(const std::string& description)
{
    const std::string word = firstWord(description);
    if (word == "DefaultForger")
        return configured<ParticleForger, DefaultForger>(description);
    if (word == "TimeForger")
        return configured<ParticleForger, TimeForger>(description);
    if (word == "ZRangeForger")
        return configured<ParticleForger, ZRangeForger>(description);
    if (word == "DiscreteTimeForger")
        return configured<ParticleForger, DiscreteTimeForger>(description);
    return nullptr;
}

std::unique_ptr<ParticleDrawer> buildDrawer(const std::string& description)
{
    if (firstWord(description) == "OpenGLDrawer")
        return configured<ParticleDrawer, OpenGLDrawer>(description);
    return nullptr;
}

} // namespace effects
