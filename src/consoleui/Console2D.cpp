/*
 * Sets up and tears down the console's 2-D drawing state and converts between window pixels and
 * console units. beginConsole2D loads an orthographic projection over the 8000 x 6000 console
 * space and pushes an identity modelview; endConsole2D restores the world camera's projection and
 * pops that modelview, so the two must be called in pairs. Both conversions read the size of the
 * display chosen by setConsoleDisplay, or the process-wide manager when none is set.
 */
#include "consoleui/Console2D.h"

#include "graphics/AlphaQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/GLEntryPoints.h"
#include "world/World.h"

namespace {

GLDisplayManager* gDisplay = nullptr;

} // namespace

void setConsoleDisplay(GLDisplayManager* display) { gDisplay = display; }

GLDisplayManager& consoleDisplay()
{
    return gDisplay != nullptr ? *gDisplay : *GLDisplayManager_WIN::getInstance();
}

void beginConsole2D()
{
    GLFunctionTable& gl = glTable();
    // The view matrix is reset, so console drawing ignores the world camera.
    GLStateCache::setViewMatrix(Matrix4(), 0.0f, 0.0f, 0.0f);
    GLStateCache::disable(GL_CULL_FACE);

    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // The y range runs from -6000 to 0; after the rotation about x, a component's z of 0 lands at
    // the top edge and 6000 at the bottom.
    gl.glOrtho(0.0, CONSOLE_WIDTH, -CONSOLE_HEIGHT, 0.0, -600.0, 600.0);
    // The components' z runs down the screen.
    gl.glRotatef(90.0f, 1.0f, 0.0f, 0.0f);

    GLStateCache::setMatrixMode(GL_MODELVIEW);
    // This push is undone by the glPopMatrix at the end of endConsole2D.
    gl.glPushMatrix();
    gl.glLoadIdentity();

    LightManager::instance().disableLighting();
    graphics::blendingActive = true;
    GLStateCache::enable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing is off, so later console passes draw over earlier ones in call order.
    GLStateCache::disable(GL_DEPTH_TEST);
}

void endConsole2D()
{
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // The projection is rebuilt from identity through the camera, not popped, since begin never
    // pushed it.
    World::getInstance()->getCamera().apply();

    GLStateCache::disable(GL_BLEND);
    graphics::blendingActive = false;
    GLStateCache::enable(GL_DEPTH_TEST);
    LightManager::instance().enableLighting();

    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

void pixelToConsole(float& x, float& y)
{
    GLDisplayManager& display = consoleDisplay();
    x = x * CONSOLE_WIDTH / static_cast<float>(display.getWidth());
    y = y * CONSOLE_HEIGHT / static_cast<float>(display.getHeight());
}

void consoleToPixel(float& x, float& y)
{
    GLDisplayManager& display = consoleDisplay();
    // Single-precision factors: 600 * 500 * 0.00016666666f is exactly 50.
    x = static_cast<float>(display.getWidth()) * x * 0.000125f;
    y = static_cast<float>(display.getHeight()) * y * 0.00016666666f;
}

float pixelWidthToConsole(float pixels)
{
    // The second coordinate is a dummy; only the x scale is wanted.
    float y = 0.0f;
    pixelToConsole(pixels, y);
    return pixels;
}
