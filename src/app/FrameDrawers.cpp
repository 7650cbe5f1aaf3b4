/*
 * Implements the three per-mode drawers on shared helpers. Each drawer resets the projection and
 * modelview matrices, clears the buffers, applies the world camera and draws. The game drawer adds
 * the camera railer, particles, optional bounding boxes and debug vectors, the countdown and the
 * layout tree. The viewer drawer turns the viewed object to gViewerModelAngle, which only it
 * advances and which viewerModelAngle reads.
 */
#include "app/FrameDrawer.h"

#include <string>

#include "app/Countdown.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "camera/CameraRailer.h"
#include "consoleox/Console.h"
#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "effects/ParticleSystemManager.h"
#include "graphics/GLErrors.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/LightManager.h"
#include "graphics/Model.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"
#include "world/World.h"

// The GL error check of this place; its location text is built once.
#define CHECK_GL_ERRORS()                                                                                  \
    do {                                                                                                   \
        static const std::string place = "FrameDrawers.cpp line " + std::to_string(__LINE__);             \
        graphics::printGLErrors(place);                                                                    \
    } while (false)

namespace {

// In degrees; it grows by the viewer spin on each viewer frame and is never wrapped back.
float gViewerModelAngle = 0.0f;

// Every visible object's boxes, in the debug colour.
class DrawBoundingBoxesFunctor : public UnaryObjectFunctor<Visible> {
public:
    // The object id is ignored; each visible object draws its own highlight.
    void apply(int32_t, Visible& visible) override { visible.highlight(); }
};


void loadIdentities()
{
    GLFunctionTable& gl = glTable();
    // Projection is reset first and modelview second, so modelview is the current matrix mode on
    // return.
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

// Depth always; colour too unless a sky box covers the screen.
void clearForScene()
{
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    if (!GameState::isRoomModelLoaded())
        mask |= GL_COLOR_BUFFER_BIT;
    glTable().glClear(mask);
}

// The sky box at the eye, never turning, drawn without depth or lighting.
void drawSkyBox()
{
    if (!GameState::isRoomModelLoaded())
        return;
    GLStateCache::disable(GL_DEPTH_TEST);
    LightManager& lights = LightManager::instance();
    // Lighting is turned back on only if it was on before, so drawing the sky box never enables
    // lighting.
    const bool lit = lights.isLightingEnabled();
    lights.disableLighting();
    const math::Point eye = World::getInstance()->getCamera().frame.position;
    app::services().graphics->drawRoomModel(CoordFrame(eye, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    if (lit)
        lights.enableLighting();
    GLStateCache::enable(GL_DEPTH_TEST);
}

void forEachBoundingBox()
{
    DrawBoundingBoxesFunctor boxes;
    ObjectPool::forEachVisible(boxes);
}

} // namespace

float viewerModelAngle() { return gViewerModelAngle; }

void GameFrameDrawer::draw()
{
    World& world = *World::getInstance();
    CHECK_GL_ERRORS();
    GLStateCache::enable(GL_CULL_FACE);
    CHECK_GL_ERRORS();
    GLStateCache::enable(GL_DEPTH_TEST);
    clearForScene();
    GLStateCache::disable(GL_BLEND);
    GLStateCache::setBaseMatrix(Matrix4());
    CHECK_GL_ERRORS();
    loadIdentities();
    CHECK_GL_ERRORS();
    // Runs before the camera is applied, so any change it makes to the camera shows in this frame.
    CameraRailer::getInstance()->update();
    CHECK_GL_ERRORS();
    world.getCamera().apply();
    CHECK_GL_ERRORS();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    drawSkyBox();
    world.DrawObjects();
    CHECK_GL_ERRORS();
    ParticleSystemManager::getInstance().updateAll();
    CHECK_GL_ERRORS();
    if (GameState::getDrawBoundingBoxes()) {
        // Depth testing stays off until the debug vectors are drawn.
        GLStateCache::disable(GL_DEPTH_TEST);
        glTable().glLoadIdentity();
        forEachBoundingBox();
        CHECK_GL_ERRORS();
    }
    if (GameState::getDrawDebugVectors())
        graphics::drawDebugVectors();
    // Depth testing is turned back on here whether or not the debug branch turned it off, before
    // the countdown and the layouts draw.
    GLStateCache::enable(GL_DEPTH_TEST);
    // The countdown advances only while this drawer runs, by the graphics clock's last frame
    // length.
    Countdown::getInstance().update(SlowableClock::getInstance()->getGraphicsDeltaT());
    ComponentTree::getInstance().draw();
    graphics::expireDebugVectors();
    CHECK_GL_ERRORS();
    // Resetting at the end of the frame makes the next frame's counts start from zero.
    graphics::Model::resetDrawCounters();
}

void ConsoleFrameDrawer::draw()
{
    CHECK_GL_ERRORS();
    loadIdentities();
    // The console always clears both colour and depth, since it draws no sky box.
    glTable().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CHECK_GL_ERRORS();
    World::getInstance()->getCamera().apply();
    CHECK_GL_ERRORS();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    Console::getInstance().draw();
    CHECK_GL_ERRORS();
    // Flushed after the console's model and layout, so the queued text draws over them.
    Alphabet::getInstance().flush();
    CHECK_GL_ERRORS();
}

void ViewerFrameDrawer::draw()
{
    World& world = *World::getInstance();
    GLStateCache::enable(GL_CULL_FACE);
    GLStateCache::enable(GL_DEPTH_TEST);
    clearForScene();
    GLStateCache::disable(GL_BLEND);
    GLStateCache::setBaseMatrix(Matrix4());
    loadIdentities();
    world.getCamera().apply();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    // The angle advances before the object is placed; for example, a spin of 2 gives 2, 4, 6
    // degrees on successive frames.
    gViewerModelAngle += GameState::getViewerSpin();
    drawSkyBox();
    // An id of 0 means no object is being viewed, and the rotation step is skipped.
    if (const int32_t id = GameState::getViewerObjectId()) {
        try {
            Visible& viewed = ObjectPool::getVisible(id);
            CoordFrame frame(math::Point(0, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
            // Converts degrees to radians for yaw.
            frame.yaw(gViewerModelAngle * 3.14159265358979f / 180.0f);
            viewed.setCoordFrame(frame);
            viewed.genMatrices();
        } catch (const ObjectIDException&) {
            // A stale id is only logged; the frame still draws the rest of the world.
            ErrorLog::error("DrawViewerFrame: ObjectIDException encountered while trying to set the viewer model's "
                            "rotation.\n");
        }
    }
    world.DrawObjects();
    // Modelview is back at identity before the boxes draw, as in the game drawer.
    glTable().glLoadIdentity();
    if (GameState::getDrawBoundingBoxes())
        forEachBoundingBox();
    graphics::Model::resetDrawCounters();
}
