#pragma once
// Components made from description texts, as the particle natives make them: the first word
// names the class, a default-built component of that class takes the whole text (keeping its
// defaults when the text is rejected). Null for a first word that names no class of the kind.

#include <memory>
#include <string>

#include "effects/ParticleComponents.h"
#include "effects/ParticleGenerator.h"

namespace effects {

std::unique_ptr<ParticleGenerator> buildGenerator(const std::string& description);
std::unique_ptr<ParticleMover> buildMover(const std::string& description);
std::unique_ptr<ParticleKiller> buildKiller(const std::string& description);
std::unique_ptr<ParticleForger> buildForger(const std::string& description);
std::unique_ptr<ParticleDrawer> buildDrawer(const std::string& description);

} // namespace effects
