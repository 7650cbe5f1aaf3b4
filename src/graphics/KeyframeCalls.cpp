/*
 * Gives model nodes, lights and materials one set of free functions over KeyframeHelper, most of
 * them passing straight through. makeHelper gathers parsed keys into a local helper and has the
 * installed maker copy it. It then completes the copy and loads its animations. bindTargets walks
 * a helper's animations and enables them by node path. The maker is shared module state and falls
 * back to keepHelper while none is installed.
 */
#include "graphics/KeyframeCalls.h"

#include "graphics/KeyframeHelper.h"
#include "graphics/ParseCob.h"
#include "util/StringUtil.h"

namespace keyframes {

namespace {

// Helpers made while no world list is installed stay alive here until exit.
KeyframeHelper* keepHelper(const KeyframeHelper& source)
{
    // A function-local static, so each kept helper stays referenced until exit.
    static std::vector<RCPtr<KeyframeHelper>> kept;
    kept.emplace_back(new KeyframeHelper(source));
    return kept.back().get();
}

HelperMaker sMaker = keepHelper;

} // namespace

void setHelperMaker(HelperMaker maker)
{
    // Passing null restores the default keeper.
    sMaker = maker ? maker : keepHelper;
}

bool targetMatches(std::string target, const std::string& path)
{
    toLowerCase(target);
    bool match = target.empty() || target == path;
    if (!target.empty() && target.back() == '*') {
        // The star and the separator before it take no part.
        std::size_t n = target.size() >= 2 ? target.size() - 2 : 0;
        match = match || (path.size() >= n && target.compare(0, n, path, 0, n) == 0);
    }
    return match;
}

void bindTargets(KeyframeHelper& helper, const std::string& path, bool loopRule)
{
    // Stops at the first index getAnimation rejects, so each animation is visited once.
    for (int i = 0;; ++i) {
        KeyframeAnimation* animation = helper.getAnimation(i);
        if (!animation)
            break;
        animation->enabled = targetMatches(animation->target, path);
        if (loopRule && animation->enabled && animation->name == "loop") {
            helper.setLoopMode(1);
            helper.playAnimation("loop");
        }
    }
}

KeyframeHelper* makeHelper(const std::vector<CobKey>& keys, const std::string& animFile)
{
    KeyframeHelper collected;
    // Keys apply in order, so a later key for the same frame and channel overwrites an earlier
    // one.
    for (const CobKey& key : keys) {
        switch (key.kind) {
        case CobKey::Position:
            collected.setPositionKey(key.frame, math::Vector(key.values[0], key.values[1], key.values[2]));
            break;
        case CobKey::Rotation:
            collected.setRotationKey(key.frame,
                                     Quaternion(math::Vector(key.values[0], key.values[1], key.values[2]), key.values[3]));
            break;
        case CobKey::Scale:
            collected.setScaleKey(key.frame, math::Vector(key.values[0], key.values[1], key.values[2]));
            break;
        case CobKey::Colour:
            collected.setColorKey(key.frame, key.colour);
            break;
        }
    }
    // The collected keys are copied into the maker's helper. Completion and the animation file
    // then apply to that copy, and an unreadable file is only logged.
    KeyframeHelper* helper = sMaker(collected);
    if (!helper)
        return nullptr;
    helper->completeKeyframes();
    helper->importAnims(animFile);
    return helper;
}

Matrix4 transform(const KeyframeHelper& helper)
{
    return helper.getTransform();
}
Color color(const KeyframeHelper& helper)
{
    return helper.getColor();
}
bool hasColorKeys(const KeyframeHelper& helper)
{
    return helper.hasColorKeys();
}
void activate(KeyframeHelper& helper)
{
    helper.activate();
}
bool play(KeyframeHelper& helper, const std::string& name)
{
    return helper.playAnimation(name);
}
bool play(KeyframeHelper& helper, int index)
{
    return helper.playAnimation(index);
}
std::string animationName(KeyframeHelper& helper, int index)
{
    return helper.getAnimName(index);
}
void setLoopMode(KeyframeHelper& helper, int mode)
{
    helper.setLoopMode(mode);
}
bool isFinished(const KeyframeHelper& helper, const std::string& name)
{
    return helper.isAnimationFinished(name);
}
void setExtraRotation(KeyframeHelper& helper, float angle, const math::Vector& axis)
{
    helper.setExtraRotation(angle, axis);
}
void clearExtraRotation(KeyframeHelper& helper)
{
    helper.clearExtraRotation();
}

} // namespace keyframes
