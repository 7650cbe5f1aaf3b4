/*
 * Draws a wiring panel, found by name, as a picture in picture. A guard saves the panel's
 * placement and view, the view's own rectangle and fade are applied, the panel is fitted and
 * drawn, and the guard's destructor puts the saved state back.
 */
#include "consoleox/ComponentPIP.h"

#include "consoleui/ComponentTree.h"

namespace {

// The panel's drawing state, put back when the guard ends, whichever way drawing ends.
class LentPanel {
public:
    // Every field is read here, before drawSelf changes any of them.
    explicit LentPanel(WiringPanel& panel)
        : mPanel(panel), mPosition(panel.getPosition()), mAlpha(panel.getAlpha()), mWidth(panel.getWidth()),
          mHeight(panel.getHeight()), mZoom(panel.getZoom()), mPanX(panel.getPanX()), mPanY(panel.getPanY())
    {
    }
    ~LentPanel()
    {
        mPanel.setPosition(mPosition);
        mPanel.setAlpha(mAlpha);
        mPanel.setSize(mWidth, mHeight);
        mPanel.setZoom(mZoom);
        mPanel.setPan(mPanX, mPanY);
    }
    LentPanel(const LentPanel&) = delete;
    LentPanel& operator=(const LentPanel&) = delete;

private:
    WiringPanel& mPanel;
    CoordFrame mPosition;
    float mAlpha;
    float mWidth;
    float mHeight;
    float mZoom;
    float mPanX;
    float mPanY;
};

} // namespace

ComponentPIP::ComponentPIP(const std::string& panelName) : mPanelName(panelName)
{
    WiringPanel* panel = nullptr;
    if (ComponentTree::getInstance().crucialComponentPtrWithName(panelName, panel))
        mPanel = RCPtr<WiringPanel>(panel);
}

void ComponentPIP::drawSelf()
{
    if (!mPanel)
        return;
    // Must be built before the setters below, or it would save the miniature's values instead of
    // the panel's own.
    LentPanel lent(*mPanel);
    mPanel->setPosition(getPosition());
    mPanel->setAlpha(getAlpha());
    mPanel->setSize(getWidth(), getHeight());
    // Pan is cleared so the miniature does not carry the pan of the panel's own screen into the
    // fitted view.
    mPanel->setPan(0.0f, 0.0f);
    mPanel->zoomToFit();
    mPanel->drawSelf();
}
