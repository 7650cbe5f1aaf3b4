/*
 * Draws the named vehicle preview as a zoomed inset. Each frame, drawSelf eases the scale and
 * offset toward their targets, borrows the preview's drawing state through LentPreview and, when
 * scissoring is on, clips the drawing to the view's rectangle. handleComponentEvent turns
 * selection notifications into zoomOut or focusOn, and these two only move the targets; the motion
 * happens in drawSelf. The preview is looked up by name once, on the first call to preview().
 */
#include "consoleox/WiringPIP.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "attachgrid/ComponentProxy.h"
#include "consoleox/MatchMaker.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"

namespace {

constexpr float SCALE_EASING = 2.5f;
constexpr float OFFSET_EASING = 2.1f;
constexpr float FOCUS_SCALE = 3.0f;

// A missing variable counts as off, the same as a variable set to false.
bool useScissor()
{
    static const HashedName name("useGLScissor");
    bool on = false;
    return GameVariables::findBool(name, on) && on;
}

// The preview's drawing state, put back when the guard ends.
class LentPreview {
public:
    // Position and alpha are captured before drawSelf overwrites them.
    explicit LentPreview(VehiclePreview& preview)
        : mPreview(preview), mPosition(preview.getPosition()), mAlpha(preview.getAlpha())
    {
        mPreview.setShowGrid(false);
    }
    // Position and alpha go back to the captured values, while grid, scale and offset are set to
    // fixed values, so after each draw the preview shows its grid, its reset scale and no offset.
    ~LentPreview()
    {
        mPreview.setPosition(mPosition);
        mPreview.setAlpha(mAlpha);
        mPreview.setShowGrid(true);
        mPreview.resetScale();
        mPreview.setOffset(0.0f, 0.0f);
    }
    LentPreview(const LentPreview&) = delete;
    LentPreview& operator=(const LentPreview&) = delete;

private:
    VehiclePreview& mPreview;
    CoordFrame mPosition;
    float mAlpha;
};

} // namespace

WiringPIP::WiringPIP(const std::string& previewName, float baseScale)
    : mPreviewName(previewName), mBaseScale(baseScale), mScale(baseScale), mTargetScale(baseScale)
{
}

VehiclePreview* WiringPIP::preview()
{
    // The flag is set before the look-up, so a failed look-up is not retried.
    if (!mLookedUp) {
        mLookedUp = true;
        VehiclePreview* found = nullptr;
        if (ComponentTree::getInstance().crucialComponentPtrWithName(mPreviewName, found))
            mPreview = RCPtr<VehiclePreview>(found);
    }
    return mPreview.get();
}

void WiringPIP::zoomOut()
{
    mTargetX = 0.0f;
    mTargetY = 0.0f;
    mTargetScale = mBaseScale;
}

void WiringPIP::focusOn(int32_t componentID)
{
    WSMWiringState* ws = MatchMaker::getInstance()->getCurrentWSMWS();
    if (ws == nullptr) {
        ErrorLog::error("WiringPIP::focusOn(%d): no current design (ws)\n", componentID);
        return;
    }
    const ComponentProxy* proxy = static_cast<const WSMWiringState*>(ws)->getProxyByID(componentID);
    if (proxy == nullptr) {
        ErrorLog::error("WiringPIP::focusOn(%d): no such component (currentProxy)\n", componentID);
        return;
    }
    // The focus uses the component's x and y, not its panel position.
    mTargetX = proxy->getX();
    mTargetY = proxy->getY();
    mTargetScale = FOCUS_SCALE * mBaseScale;
}

bool WiringPIP::handleComponentEvent(const event::Event& event)
{
    // Returning false leaves the event available to other components.
    if (event.type == event::WiringSelectionClearedNotify) {
        zoomOut();
        return false;
    }
    if (event.type != event::WiringSelectionNotify)
        return false;
    // ": <physical> : <logical> : <wires> ": the text before the first colon is no list.
    std::vector<std::string> lists;
    tokenize(event.s, ":", lists);
    // Any count other than three lists is logged and ignored.
    if (lists.size() != 3) {
        ErrorLog::error("WiringPIP::handleComponentEvent(): selection \"%s\" is not three lists "
                        "(tokens.size() == 3)\n",
                        event.s.c_str());
        return false;
    }
    std::vector<std::string> physical, logical, wires;
    tokenize(lists[0], " ", physical);
    tokenize(lists[1], " ", logical);
    tokenize(lists[2], " ", wires);
    // Several components, any logical component or any wire zoom out. Exactly one physical
    // component focuses on it only when scissoring is on. In every other case the targets stay.
    if (physical.size() + logical.size() > 1 || !wires.empty() || !logical.empty())
        zoomOut();
    else if (physical.size() == 1 && useScissor())
        focusOn(std::atoi(physical[0].c_str()));
    return false;
}

std::string WiringPIP::componentNameAt(float x, float z)
{
    const math::Point& at = getPosition().position;
    // The hit rectangle is centred on the view's position and includes its edges.
    if (std::fabs(z - at.z) <= getHeight() / 2.0f && std::fabs(x - at.x) <= getWidth() / 2.0f)
        return getName();
    return std::string();
}

void WiringPIP::drawSelf()
{
    VehiclePreview* shown = preview();
    if (shown == nullptr)
        return;
    LentPreview lent(*shown);
    SlowableClock& clock = mClock != nullptr ? *mClock : *SlowableClock::getInstance();
    const float dt = clock.getGraphicsDeltaT();
    // Start at scale 1 with target 3 and dt 0.1: the scale becomes 1 + 0.1*2*2.5 = 1.5.
    mScale += dt * (mTargetScale - mScale) * SCALE_EASING;
    mOffsetX += dt * (mTargetX - mOffsetX) * OFFSET_EASING;
    mOffsetY += dt * (mTargetY - mOffsetY) * OFFSET_EASING;
    shown->setPosition(getPosition());
    shown->setAlpha(getAlpha());
    shown->setScale(mScale);
    shown->setOffset(mOffsetX, mOffsetY);

    const bool scissor = useScissor();
    if (scissor) {
        const math::Point& at = getPosition().position;
        // The rectangle is measured from the centre of the view; the top edge is at z plus half
        // the height.
        float left = at.x - getWidth() / 2.0f;
        float top = at.z + getHeight() / 2.0f;
        float width = getWidth();
        float height = getHeight();
        consoleToPixel(left, top);
        consoleToPixel(width, height);
        const int32_t windowHeight = consoleDisplay().getHeight();
        // GL counts scissor y from the bottom of the window, so the pixel value is subtracted from
        // the window height.
        glTable().glScissor(static_cast<GLint>(std::lround(left)),
                            static_cast<GLint>(std::lround(static_cast<float>(windowHeight) - top)),
                            static_cast<GLsizei>(std::lround(width)), static_cast<GLsizei>(std::lround(height)));
        GLStateCache::enable(GL_SCISSOR_TEST);
    }
    shown->drawSelf();
    // Turning the test off right after the preview keeps later drawing unclipped.
    if (scissor)
        GLStateCache::disable(GL_SCISSOR_TEST);
}
