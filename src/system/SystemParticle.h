#pragma once
// Particle and effect natives, and the effect spawners the world calls directly.

#include <cstdint>
#include <string>

#include "util/math/CoordFrame.h"

class VirtualMachine;

namespace SystemParticle {

// The effect script whose name (lower-cased) contains the search text (lower-cased), one
// picked at random among several; false when none. The list of effect scripts (class
// files under Include/ whose names contain "effect") is read on the first call only.
bool findEffectScript(const std::string& searchText, std::string& fileName);
// Runs the effect's spawnEffect(objectID, localOffset, lifetime) in a temporary machine;
// true when a matching effect script was found, whether or not it loaded and ran.
// Effects spawned from inside effects nest at most 8 deep; deeper ones log and do nothing.
bool spawnEffectAtPosition(const std::string& fileSpec, int32_t objectID, const CoordFrame& localOffset,
                           float lifetime);
// The same with spawnEffectAtPosition(worldPos, lifetime).
bool spawnEffectAtPosition(const std::string& fileSpec, const CoordFrame& worldPos, float lifetime);

void sys_createParticleSystem(VirtualMachine& machine);
void sys_deleteParticleSystem(VirtualMachine& machine);
void sys_setGenerator(VirtualMachine& machine);
void sys_setDrawer(VirtualMachine& machine);
void sys_setMover(VirtualMachine& machine);
void sys_setForger(VirtualMachine& machine);
void sys_setKiller(VirtualMachine& machine);
void sys_setMaxParticles(VirtualMachine& machine);
void sys_particlesSetTemporary(VirtualMachine& machine);
void sys_particlesSetLifetime(VirtualMachine& machine);
void sys_particlesSetSourcePosition(VirtualMachine& machine);
void sys_particlesAttachToID(VirtualMachine& machine);
void sys_particlesAttachToIDWithOffset(VirtualMachine& machine);
void sys_particlesTurnOff(VirtualMachine& machine);
void sys_particlesTurnOn(VirtualMachine& machine);
void sys_spawnEffect(VirtualMachine& machine);
void sys_spawnEffectAtPosition(VirtualMachine& machine);

} // namespace SystemParticle
