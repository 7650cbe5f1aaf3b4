/*
 * Draws a scenario preview as a picture in picture. A SetCurrentPreviewRail event loads the named
 * rail into the view's own railer. drawSelf lends its camera and railer to the world and the
 * railer singleton, confines GL to its rectangle and runs the installed frame drawer from identity
 * matrices. It then takes back the advanced camera and railer and restores the saved ones; the
 * frame drawer is static and shared by every instance.
 */
#include "consoleox/ScenarioPIP.h"

#include <cmath>

#include "consoleui/Console2D.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"
#include "world/World.h"

namespace {

ScenarioPIP::FrameDrawer& gameFrameDrawer()
{
    static ScenarioPIP::FrameDrawer drawer;
    return drawer;
}

} // namespace

ScenarioPIP::FrameDrawer ScenarioPIP::setGameFrameDrawer(FrameDrawer drawer)
{
    // The old drawer is moved out and returned, so a caller can reinstall it.
    FrameDrawer previous = std::move(gameFrameDrawer());
    gameFrameDrawer() = std::move(drawer);
    return previous;
}

ScenarioPIP::ScenarioPIP()
{
    mCamera.setNearClip(0.1f);
    mCamera.setFarClip(100.0f);
}

bool ScenarioPIP::handleComponentEvent(const event::Event& event)
{
    // Every path returns false.
    if (event.type != event::SetCurrentPreviewRail)
        return false;
    if (event.s.empty()) {
        mActive = false;
        return false;
    }
    // A rail that fails to load leaves the view inactive.
    mActive = mRailer.loadRail(event.s);
    if (mActive)
        mRailer.setLooping(true);
    return false;
}

void ScenarioPIP::drawSelf()
{
    if (!mActive)
        return;
    World& world = *World::getInstance();
    const Camera savedCamera = world.getCamera();
    const CameraRailer savedRailer = *CameraRailer::getInstance();
    world.setCamera(mCamera);
    CameraRailer::setInstance(mRailer);

    // The view's rectangle in window pixels; GL counts rows from the bottom.
    GLDisplayManager& display = consoleDisplay();
    const int32_t windowWidth = display.getWidth();
    const int32_t windowHeight = display.getHeight();
    float left = getPosition().position.x;
    // Console z is the vertical axis, so the upper edge is z plus the height.
    float top = getPosition().position.z + getHeight();
    float right = left + getWidth();
    float bottom = getPosition().position.z;
    consoleToPixel(left, top);
    consoleToPixel(right, bottom);
    const auto x = static_cast<GLint>(std::lround(left));
    // Flips the upper edge into GL's bottom-up row count.
    const auto y = static_cast<GLint>(std::lround(static_cast<float>(windowHeight) - top));
    const auto w = static_cast<GLsizei>(std::lround(right - left));
    const auto h = static_cast<GLsizei>(std::lround(top - bottom));
    GLFunctionTable& gl = glTable();
    gl.glViewport(x, y, w, h);
    // Before the frame's clear, so that only the rectangle is cleared.
    gl.glScissor(x, y, w, h);
    GLStateCache::enable(GL_SCISSOR_TEST);

    GLStateCache::setMatrixMode(GL_PROJECTION);
    // Both matrices are pushed and set to identity, so the drawer starts from identity and the
    // console's own matrices come back afterwards.
    gl.glPushMatrix();
    gl.glLoadIdentity();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    LightManager::instance().enableLighting();
    if (gameFrameDrawer())
        gameFrameDrawer()();
    LightManager::instance().disableLighting();
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    resetViewMatrix();

    GLStateCache::disable(GL_SCISSOR_TEST);
    // The full-window viewport is put back for the rest of the console.
    gl.glViewport(0, 0, windowWidth, windowHeight);

    // The rail moved on during the frame: keep its state for the next one.
    mRailer = *CameraRailer::getInstance();
    mCamera = world.getCamera();
    CameraRailer::setInstance(savedRailer);
    world.setCamera(savedCamera);
}
