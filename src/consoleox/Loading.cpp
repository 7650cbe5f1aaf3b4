/*
 * Sets and clears the "areLoading" game variable around long operations, raises the loading UI
 * events and switches the cursor's visibility, and lets long loops draw a frame through an
 * installed function pointer that starts out null.
 */
#include "consoleox/Loading.h"

#include "consoleui/MouseCursor.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/GameVariables.h"

namespace {

LoadingFrameDrawer& frameDrawer()
{
    static LoadingFrameDrawer drawer = nullptr;
    return drawer;
}

} // namespace

void beginLoading()
{
    GameVariables::setBool("areLoading", true);
    // Dispatched at once rather than queued, so the indicator is up before the long work begins;
    // the finish event in endLoading is queued instead.
    EventQueue::processEvent(event::Event(event::ConsoleStartLoadingUI));
    MouseCursor::getInstance().setVisible(false);
}

void endLoading()
{
    GameVariables::setBool("areLoading", false);
    EventQueue::post(event::Event(event::ConsoleFinishLoadingUI));
    MouseCursor::getInstance().setVisible(true);
}

void drawFrameIfLoading()
{
    bool loading = false;
    if (GameVariables::findBool("areLoading", loading) && loading && frameDrawer() != nullptr)
        frameDrawer()();
}

LoadingFrameDrawer setLoadingFrameDrawer(LoadingFrameDrawer drawer)
{
    const LoadingFrameDrawer previous = frameDrawer();
    frameDrawer() = drawer;
    return previous;
}
