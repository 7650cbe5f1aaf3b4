// Particle natives: create, configure and delete particle systems of the manager, and spawn
// effect scripts (class files under Include/ whose names contain "effect") in a temporary
// machine. The world spawns its damage effects through the same spawner.

#include "system/SystemParticle.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <vector>

#include "effects/BoxGenerator.h"
#include "effects/FanGenerator.h"
#include "effects/FlashGenerator.h"
#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "system/NativeSupport.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/StringUtil.h"
#include "util/assets/AssetTree.h"
#include "vm/Qelsub.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "vm/VmMachine.h"

using natives::SysReturnValue;

namespace SystemParticle {

namespace {

// Bounds nested runEffect calls: the counter rises before an effect script runs and falls once its
// machine is gone, so an effect spawned from inside another counts one level deeper, and the ninth
// nested spawn is refused.
constexpr int kMaxEffectDepth = 8;
int gEffectDepth = 0;

std::string lowerCase(std::string text)
{
    // Each byte goes through unsigned char because std::tolower is defined only for values
    // representable as unsigned char, or EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The description's words split at blanks, empty words skipped.
std::vector<std::string> words(const std::string& description)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Splits only at ' ', not tabs: "GravityMover  -9.8" yields "GravityMover", then an empty
    // piece at the doubled space that is skipped, then "-9.8"; running while start <= size also
    // takes the last word, which has no blank after it, and an empty description yields no words.
    while (start <= description.size()) {
        const std::size_t end = std::min(description.find(' ', start), description.size());
        if (end > start)
            out.push_back(description.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A component of a known type with the natives' defaults, configured from the description.
template <class Base, class Made, class... Defaults>
std::unique_ptr<Base> configured(const std::string& description, Defaults... defaults)
{
    // The component is constructed with the defaults first and then parses the whole description,
    // type word included; "GravityMover ..." builds GravityMover(-9.8f) before buildFromString
    // sees the string.
    std::unique_ptr<Base> made = std::make_unique<Made>(defaults...);
    made->buildFromString(description);
    return made;
}

std::unique_ptr<ParticleGenerator> makeGenerator(const std::string& type, const std::string& description)
{
    // Types are compared case-sensitively with ==, so "fountaingenerator" is unknown and yields
    // null, like any other unlisted name.
    if (type == "FountainGenerator")
        return configured<ParticleGenerator, FountainGenerator>(description);
    if (type == "PulseFountainGenerator")
        return configured<ParticleGenerator, PulseFountainGenerator>(description);
    if (type == "FanGenerator")
        return configured<ParticleGenerator, FanGenerator>(description);
    if (type == "BoxGenerator")
        return configured<ParticleGenerator, BoxGenerator>(description);
    if (type == "FlashGenerator")
        return configured<ParticleGenerator, FlashGenerator>(description);
    return nullptr;
}

std::unique_ptr<ParticleDrawer> makeDrawer(const std::string& type, const std::string& description)
{
    if (type == "OpenGLDrawer")
        return configured<ParticleDrawer, OpenGLDrawer>(description);
    return nullptr;
}

std::unique_ptr<ParticleMover> makeMover(const std::string& type, const std::string& description)
{
    if (type == "DefaultMover")
        return configured<ParticleMover, DefaultMover>(description);
    if (type == "GravityMover")
        return configured<ParticleMover, GravityMover>(description, -9.8f);
    if (type == "JitterMover")
        return configured<ParticleMover, JitterMover>(description, 0.1f);
    if (type == "GravityAirMover")
        return configured<ParticleMover, GravityAirMover>(description, -9.8f, 0.5f);
    return nullptr;
}

std::unique_ptr<ParticleForger> makeForger(const std::string& type, const std::string& description)
{
    if (type == "DefaultForger")
        return std::make_unique<DefaultForger>(); // installed without parsing
    if (type == "TimeForger")
        return configured<ParticleForger, TimeForger>(description);
    if (type == "ZRangeForger")
        return configured<ParticleForger, ZRangeForger>(description);
    if (type == "DiscreteTimeForger")
        return configured<ParticleForger, DiscreteTimeForger>(description);
    return nullptr;
}

std::unique_ptr<ParticleKiller> makeKiller(const std::string& type, const std::string& description)
{
    // Both killers start from 0.0f before their description is parsed.
    if (type == "FloorKiller")
        return configured<ParticleKiller, FloorKiller>(description, 0.0f);
    if (type == "TimeKiller")
        return configured<ParticleKiller, TimeKiller>(description, 0.0f);
    return nullptr;
}

// Pops (ps, description), finds the system and installs the component its maker builds;
// `unknown` reports a type no maker knows (the whole description and the type name).
template <class Component, class Make, class Install, class Unknown>
void replaceComponent(VirtualMachine& machine, const char* native, Make make, Install install, Unknown unknown)
{
    StackOpsX ops(machine.getStackOps());
    // The first argument is discarded unread, then the system id and the description string are
    // popped, in that order.
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    const std::string description = ops.popString();
    const std::vector<std::string> parts = words(description);
    ParticleSystem* system = ParticleSystemManager::getInstance().findSystem(ps);
    // The id is checked before the description, so a bad id with an empty description writes only
    // the invalid-ID line.
    if (system == nullptr) {
        ErrorLog::error("SystemParticle::sys_%s(): Invalid particle system ID used.\n", native);
        return;
    }
    if (parts.empty()) {
        // Nothing names a type: the system keeps its component.
        ErrorLog::error("SystemParticle::sys_%s(): Empty description, ignoring.\n", native);
        return;
    }
    // parts[0] chooses the maker; made owns the new component only until this statement ends, and
    // install receives a reference to it.
    if (std::unique_ptr<Component> made = make(parts[0], description))
        install(*system, *made);
    else
        unknown(description, parts[0]);
}

// Pops `ps` and finds its system; null after the native's invalid-ID line.
ParticleSystem* popSystem(StackOpsX& ops, const char* native)
{
    // Callers pop their remaining arguments after this call whether or not the system was found.
    const int32_t ps = ops.popInt();
    ParticleSystem* system = ParticleSystemManager::getInstance().findSystem(ps);
    if (system == nullptr)
        ErrorLog::error("SystemParticle::sys_%s(): Invalid particle system ID used.\n", native);
    return system;
}

// Loads the effect class into a temporary machine and calls `method` with the arguments
// `push` adds; true when an effect script matched, whatever happened afterwards.
template <class Push>
bool runEffect(const std::string& fileSpec, const char* method, Push push)
{
    std::string fileName;
    if (!findEffectScript(fileSpec, fileName))
        return false;
    // A matching script counts as run even when refused here, so a true result does not mean the
    // method executed.
    if (gEffectDepth >= kMaxEffectDepth) {
        // An effect that damages its object spawns again; the chain stops here.
        ErrorLog::error("SystemParticle::spawnEffectAtPosition(): Effects nested too deep, %s not run.\n",
                        fileName.c_str());
        return true;
    }
    // The counter rises before loading, and the inner block destroys the temporary machine before
    // it falls again, so a spawn made during the call sees the raised depth.
    ++gEffectDepth;
    {
        TempVm temp;
        auto* vm = dynamic_cast<VirtualMachine*>(VmMachine::lookup(temp.getID()));
        // A failed load is logged and still returns true below; when push returns false, the
        // method is skipped without a line.
        if (vm == nullptr || !vm->loadVMF(fileName, false, "GameSystemSystemObject")) {
            ErrorLog::error("SystemParticle::spawnEffectAtPosition(): Couldn't load vm %s.\n", fileName.c_str());
        } else {
            Qelsub call(vm, nullptr);
            if (push(call))
                call.call(method);
        }
    }
    --gEffectDepth;
    return true;
}

} // namespace

bool findEffectScript(const std::string& searchText, std::string& fileName)
{
    // Built once, on the first call, from the files findMatchingFiles reports for "include" and
    // "vmf" whose lowercased names contain "effect"; later calls reuse this list.
    static const std::vector<std::string> effects = [] {
        std::set<std::string> files;
        AssetTree::getInstance().findMatchingFiles("include", "vmf", files);
        std::vector<std::string> kept;
        for (const std::string& file : files)
            if (lowerCase(file).find("effect") != std::string::npos)
                kept.push_back(file);
        return kept;
    }();
    // Matching is a substring test on lowercased names, so "Fire" matches a file named
    // BigFireEffect.vmf.
    const std::string wanted = lowerCase(searchText);
    std::vector<const std::string*> candidates;
    for (const std::string& file : effects)
        if (lowerCase(file).find(wanted) != std::string::npos)
            candidates.push_back(&file);
    if (candidates.empty())
        return false;
    // Among several matches, one is picked by util::stdRand() modulo their count, so repeated
    // calls with the same text can load different scripts.
    fileName = *candidates[static_cast<std::size_t>(util::stdRand()) % candidates.size()];
    return true;
}

bool spawnEffectAtPosition(const std::string& fileSpec, int32_t objectID, const CoordFrame& localOffset, float lifetime)
{
    // Pushes lifetime, offset and object id in that order and calls spawnEffect; when pushPosition
    // fails, the id is never pushed and the method is not called.
    return runEffect(fileSpec, "spawnEffect", [&](Qelsub& call) {
        call.pushFloat(lifetime);
        if (!call.pushPosition(localOffset))
            return false;
        call.pushInt(objectID);
        return true;
    });
}

bool spawnEffectAtPosition(const std::string& fileSpec, const CoordFrame& worldPos, float lifetime)
{
    // Pushes lifetime and the world frame and calls spawnEffectAtPosition; runEffect gives the
    // true or false result.
    return runEffect(fileSpec, "spawnEffectAtPosition", [&](Qelsub& call) {
        call.pushFloat(lifetime);
        return call.pushPosition(worldPos);
    });
}

void sys_createParticleSystem(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Default components: gravity -2, a floor killer at 0, a fountain whose source frame sits at
    // (0, 0, 5), and a drawer with a black texture; the new id is pushed, or 0 when createSystem
    // returns null.
    const GravityMover mover(-2.0f);
    const FloorKiller killer(0.0f);
    const CoordFrame source(0.0f, 0.0f, 5.0f, math::Vector(0.0f, 0.0f, 1.0f), math::Vector(1.0f, 0.0f, 0.0f));
    const FountainGenerator generator(source, 0.2f, math::Vector(1.0f, 0.0f, 0.0f), 5.0f, 0.05f);
    const OpenGLDrawer drawer("textures/black.tga", 770, 771);
    const DefaultForger forger;
    ParticleSystem* system = ParticleSystemManager::getInstance().createSystem(mover, killer, generator, drawer, forger);
    ops.pushInt(system != nullptr ? system->getId() : 0);
}

void sys_deleteParticleSystem(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The first argument is discarded, then the id is popped; whatever deleteSystem reports is
    // pushed back.
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    ops.pushBool(ParticleSystemManager::getInstance().deleteSystem(ps));
}

void sys_setGenerator(VirtualMachine& machine)
{
    // Bad ids and empty descriptions are still logged by replaceComponent; only an unknown type
    // passes without a line.
    replaceComponent<ParticleGenerator>(
        machine, "setGenerator", makeGenerator,
        [](ParticleSystem& s, const ParticleGenerator& c) { s.setGenerator(c); },
        [](const std::string&, const std::string&) {}); // unknown generators are ignored silently
}

void sys_setDrawer(VirtualMachine& machine)
{
    // The drawer line prints the whole description, while the mover, forger and killer lines print
    // only the type word.
    replaceComponent<ParticleDrawer>(
        machine, "setDrawer", makeDrawer, [](ParticleSystem& s, const ParticleDrawer& c) { s.setDrawer(c); },
        [](const std::string& description, const std::string&) {
            ErrorLog::error("SystemParticle::sys_setDrawer(%s): Malformed drawer string found, ignoring.\n",
                            description.c_str());
        });
}

void sys_setMover(VirtualMachine& machine)
{
    replaceComponent<ParticleMover>(
        machine, "setMover", makeMover, [](ParticleSystem& s, const ParticleMover& c) { s.setMover(c); },
        [](const std::string&, const std::string& type) {
            ErrorLog::error("SystemParticle::sys_setMover(): Mover (%s) not recognized.\n", type.c_str());
        });
}

void sys_setForger(VirtualMachine& machine)
{
    replaceComponent<ParticleForger>(
        machine, "setForger", makeForger, [](ParticleSystem& s, const ParticleForger& c) { s.setForger(c); },
        [](const std::string&, const std::string& type) {
            ErrorLog::error("SystemParticle::sys_setForger(): Forger (%s) not recognized.\n", type.c_str());
        });
}

void sys_setKiller(VirtualMachine& machine)
{
    replaceComponent<ParticleKiller>(
        machine, "setKiller", makeKiller, [](ParticleSystem& s, const ParticleKiller& c) { s.setKiller(c); },
        [](const std::string&, const std::string& type) {
            ErrorLog::error("SystemParticle::sys_setKiller(): Killer (%s) not recognized.\n", type.c_str());
        });
}

void sys_setMaxParticles(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The id is popped before the count, and n goes to setMaxParticles as popped.
    ParticleSystem* system = popSystem(ops, "setMaxParticles");
    const int32_t n = ops.popInt();
    if (system != nullptr)
        system->setMaxParticles(n);
}

void sys_particlesSetTemporary(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Like the neighbouring setters, the value is popped even when the system is missing, and it
    // is applied only when the system exists.
    ParticleSystem* system = popSystem(ops, "particlesSetTemporary");
    const bool temporary = ops.popBool();
    if (system != nullptr)
        system->setTemporary(temporary);
}

void sys_particlesSetLifetime(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ParticleSystem* system = popSystem(ops, "particlesSetLifetime");
    const float lifetime = ops.popFloat();
    if (system != nullptr)
        system->setLifetime(lifetime);
}

void sys_particlesSetSourcePosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ParticleSystem* system = popSystem(ops, "particlesSetSourcePosition");
    const CoordFrame frame = ops.popPosition();
    if (system != nullptr)
        system->setSourcePosition(frame);
}

void sys_particlesAttachToID(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    const int32_t objectID = ops.popInt();
    // An objectID of 0 returns after both pops, before the system is looked up, so a bad ps goes
    // unreported in that case.
    if (objectID == 0)
        return;
    if (ParticleSystem* system = ParticleSystemManager::getInstance().findSystem(ps))
        system->attachToObject(objectID);
    else
        ErrorLog::error("SystemParticle::sys_particlesAttachToID(): Invalid particle system ID used.\n");
}

void sys_particlesAttachToIDWithOffset(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    const int32_t objectID = ops.popInt();
    const CoordFrame offset = ops.popPosition();
    // The offset is popped before the 0 check, so the same silent return leaves the stack as in
    // sys_particlesAttachToID.
    if (objectID == 0)
        return;
    if (ParticleSystem* system = ParticleSystemManager::getInstance().findSystem(ps))
        system->attachToObjectWithOffset(objectID, offset);
    else
        ErrorLog::error("SystemParticle::sys_particlesAttachToIDWithOffset(): Invalid particle system ID used.\n");
}

void sys_particlesTurnOff(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // A missing system is reported only by popSystem's line; nothing is pushed back either way.
    if (ParticleSystem* system = popSystem(ops, "particlesTurnOff"))
        system->turnOff();
}

void sys_particlesTurnOn(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    if (ParticleSystem* system = popSystem(ops, "particlesTurnOn"))
        system->turnOn();
}

void sys_spawnEffect(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Pops file spec, object id, offset and lifetime; the returned bool says whether a matching
    // effect script was found, not whether spawnEffect ran.
    const std::string fileSpec = ops.popString();
    const int32_t objectID = ops.popInt();
    const CoordFrame offset = ops.popPosition();
    const float lifetime = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    result = spawnEffectAtPosition(fileSpec, objectID, offset, lifetime);
}

void sys_spawnEffectAtPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Same as sys_spawnEffect without an object id: the frame is in world coordinates, and the
    // result has the same meaning.
    const std::string fileSpec = ops.popString();
    const CoordFrame worldPos = ops.popPosition();
    const float lifetime = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    result = spawnEffectAtPosition(fileSpec, worldPos, lifetime);
}

} // namespace SystemParticle
