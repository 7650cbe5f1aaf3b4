#include "graphics/KeyframeCalls.h"

#include "graphics/KeyframeHelper.h"
#include "util/StringUtil.h"

namespace keyframes {

bool targetMatches(std::string target, const std::string& path)
{
    toLowerCase(target);
    if (target.empty() || target == path)
        return true;
    if (!target.empty() && target.back() == '*') {
        // The star and the separator before it take no part.
        std::size_t n = target.size() >= 2 ? target.size() - 2 : 0;
        return path.size() >= n && target.compare(0, n, path, 0, n) == 0;
    }
    return false;
}

// Until the keyframe animation lands, helpers have no keys and no named animations.
Matrix4 transform(const KeyframeHelper&)
{
    return Matrix4();
}
Color color(const KeyframeHelper&)
{
    return Color(255, 255, 255, 255);
}
bool hasColorKeys(const KeyframeHelper&)
{
    return false;
}
void activate(KeyframeHelper& helper)
{
    helper.activate();
}
bool play(KeyframeHelper&, const std::string&)
{
    return false;
}
bool play(KeyframeHelper&, int)
{
    return false;
}
std::string animationName(const KeyframeHelper&, int)
{
    return "";
}
void setLoopMode(KeyframeHelper&, int) {}
bool isFinished(const KeyframeHelper&, const std::string&)
{
    return false;
}
KeyframeHelper* makeHelper(const std::vector<CobKey>&, const std::string&)
{
    return nullptr;
}
void bindTargets(KeyframeHelper&, const std::string&, bool) {}
void setExtraRotation(KeyframeHelper&, float, const math::Vector&) {}
void clearExtraRotation(KeyframeHelper&) {}

} // namespace keyframes
