// The console frame of the component tree: the active roots from the least to the most
// recently activated, each in its own 2-D pass, the focused component above them all, then,
// while a mouse root is active, the quick help, the installed overlay (the tutorial) and the
// mouse cursor.

#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/MouseCursor.h"
#include "consoleui/TreeOverlay.h"
#include "platforms/Mouse.h"
#include "world/WorldLinks.h"

namespace {

void checkGL(int line) { worldLinks().printGLErrors("ComponentTreeDraw.cpp line " + std::to_string(line)); }

} // namespace

bool ComponentTree::anyMouseRootActive() const
{
    for (const RCPtr<NamedRegion>& root : mActiveRegions)
        if (root->isMouseRoot())
            return true;
    return false;
}

void ComponentTree::draw()
{
    if (mDrawing)
        return;
    mDrawing = true;
    const bool mouseShown = anyMouseRootActive();
    if (mActiveRegions.empty()) {
        Mouse::getInstance()->enableRelativeMode();
        mDrawing = false;
        return;
    }
    if (mouseShown)
        Mouse::getInstance()->disableRelativeMode();

    RCPtr<ConsoleComponent> focused(findFocusedComponent());
    const bool focusedHidden = focused && focused->isHidden();
    if (focused)
        focused->setHidden(true);

    Alphabet& alphabet = Alphabet::getInstance();
    const std::deque<RCPtr<NamedRegion>> roots = mActiveRegions;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        beginConsole2D();
        (*it)->getRegion()->draw();
        alphabet.flush();
        endConsole2D();
        checkGL(__LINE__);
    }

    if (focused) {
        focused->setHidden(focusedHidden);
        beginConsole2D();
        focused->draw();
        alphabet.flush();
        endConsole2D();
        checkGL(__LINE__);
    }

    if (mouseShown) {
        mQuickHelp.draw();
        checkGL(__LINE__);
        if (TreeOverlay* overlay = treeOverlay()) {
            overlay->draw();
            checkGL(__LINE__);
        }
        beginConsole2D();
        MouseCursor::getInstance().draw();
        endConsole2D();
        checkGL(__LINE__);
    }
    mDrawing = false;
}

void ComponentTree::setAlpha(float alpha)
{
    const std::deque<RCPtr<NamedRegion>> roots = mActiveRegions;
    for (const RCPtr<NamedRegion>& root : roots)
        root->getRegion()->setAlpha(alpha);
    mQuickHelp.setAlpha(alpha);
    if (TreeOverlay* overlay = treeOverlay())
        overlay->setAlpha(alpha);
}
