/*
 * Keeps one cursor in a manager slot, created and loaded on first getInstance and destroyed by
 * reset, so that the next call loads again. draw sets up a pixel projection with y running down
 * from the top, then draws either the loaded model moved to the pointer or a flat triangle whose
 * colour shows the drag state.
 */
#include "consoleui/MouseCursor.h"

#include "consoleui/Console2D.h"
#include "graphics/AlphaQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"
#include "platforms/Mouse.h"
#include "util/ManagerSlot.h"
#include "util/RegistryMap.h"

namespace {

std::unique_ptr<MouseCursor>& cursorSlot() { return util::managerSlot<MouseCursor, ShutdownStage::ConsoleInput>(); }

} // namespace

MouseCursor& MouseCursor::getInstance()
{
    std::unique_ptr<MouseCursor>& slot = cursorSlot();
    if (!slot) {
        slot.reset(new MouseCursor());
        // The setting is read only when the cursor is created; later changes need reset or load.
        const util::RegEntry& setting = util::RegistryMap::instance()->get("user/daruzeviv/world/mouseCursor");
        slot->load(setting.exists() ? setting.getString() : std::string("models/moob_mousecursor.cob"));
    }
    return *slot;
}

void MouseCursor::reset() { cursorSlot().reset(); }

void MouseCursor::load(const std::string& fileName)
{
    mFileName = fileName;
    // The old model is cleared before parsing, so a failed load draws the triangle rather than the
    // old model.
    mModel = graphics::Structure();
    mModelLoaded = Parser::load(fileName, mModel, nullptr);
}

void MouseCursor::draw()
{
    if (!mVisible)
        return;
    GLFunctionTable& gl = glTable();
    GLDisplayManager& display = consoleDisplay();
    const int width = display.getWidth();
    const int height = display.getHeight();

    GLStateCache::disable(GL_DEPTH_TEST);
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // Top at 0 and bottom at height make y grow downward like the mouse coordinates; depth testing
    // is off so the cursor covers the scene.
    gl.glOrtho(0.0, width, height, 0.0, -50.0, 50.0);
    gl.glViewport(0, 0, width, height);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();

    Mouse& mouse = *Mouse::getInstance();
    const float mx = static_cast<float>(mouse.getX());
    const float my = static_cast<float>(mouse.getY());

    if (mModelLoaded) {
        LightManager& lights = LightManager::instance();
        // Lighting is switched off for the cursor and switched back on only if it was on before.
        const bool lit = lights.isLightingEnabled();
        lights.disableLighting();
        graphics::blendingActive = true;
        GLStateCache::disable(GL_CULL_FACE);
        GLStateCache::setMatrixMode(GL_PROJECTION);
        // The pointer offset goes into the projection matrix, leaving the modelview at identity
        // for the model.
        gl.glTranslatef(mx, my, 0.0f);
        GLStateCache::setMatrixMode(GL_MODELVIEW);
        mModel.draw();
        GLStateCache::enable(GL_CULL_FACE);
        if (lit)
            lights.enableLighting();
        graphics::blendingActive = false;
        GLStateCache::enable(GL_DEPTH_TEST);
        return;
    }

    GLStateCache::disable(GL_TEXTURE_2D);
    // Red normally, green while dragging over a drop target, blue while dragging without one;
    // texturing is off so the colour shows flat.
    if (!mouse.isDragging())
        gl.glColor3f(1.0f, 0.0f, 0.0f);
    else if (mouse.hasDropTarget())
        gl.glColor3f(0.0f, 1.0f, 0.0f);
    else
        gl.glColor3f(0.0f, 0.0f, 1.0f);
    gl.glBegin(GL_TRIANGLES);
    // The tip sits on the pointer, the other corners 7 and 10 pixels right and down.
    gl.glVertex3f(mx, my, 0.0f);
    gl.glVertex3f(mx + 7.0f, my + 10.0f, 0.0f);
    gl.glVertex3f(mx + 10.0f, my + 7.0f, 0.0f);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_DEPTH_TEST);
}
