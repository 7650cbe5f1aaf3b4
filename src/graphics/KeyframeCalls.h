#pragma once
// What the model hierarchy, lights and materials ask of a keyframe helper, in one place:
// the transform and colour of the current frame, the named animations, and the binding of
// animation targets to node paths that every kind of node shares.

#include <string>
#include <vector>

#include "util/Color.h"
#include "util/math/Matrix.h"

class KeyframeHelper;
struct CobKey;

namespace keyframes {

Matrix4 transform(const KeyframeHelper& helper);
Color color(const KeyframeHelper& helper);
bool hasColorKeys(const KeyframeHelper& helper);
void activate(KeyframeHelper& helper);
bool play(KeyframeHelper& helper, const std::string& name);
bool play(KeyframeHelper& helper, int index);
std::string animationName(KeyframeHelper& helper, int index);
void setLoopMode(KeyframeHelper& helper, int mode);
bool isFinished(const KeyframeHelper& helper, const std::string& name);
void setExtraRotation(KeyframeHelper& helper, float angle, const math::Vector& axis);
void clearExtraRotation(KeyframeHelper& helper);

// Enables each animation whose lower-cased target equals `path` or is empty, or ends in
// '*' and shares its first (length - 2) characters with `path`; disables the others. With
// `loopRule`, an enabled animation named "loop" starts playing in loop mode 1.
void bindTargets(KeyframeHelper& helper, const std::string& path, bool loopRule);

// True when the target matches the path by the rules above.
bool targetMatches(std::string target, const std::string& path);

// Makes a helper of the world's list as a copy of the source (World::newKeyframeHelper);
// until one is installed, helpers are kept by the graphics module until exit.
using HelperMaker = KeyframeHelper* (*)(const KeyframeHelper& source);
void setHelperMaker(HelperMaker maker);

// A new helper of the world's list holding the keys, completed and with the animations of
// `animFile`; null when no helper can be made.
KeyframeHelper* makeHelper(const std::vector<CobKey>& keys, const std::string& animFile);

} // namespace keyframes
