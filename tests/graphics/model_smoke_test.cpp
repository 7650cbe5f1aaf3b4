// A loaded model file drawn for real: SDL's offscreen driver with Mesa, the quad fixture
// loaded through the asset layer, drawn through the translucent queue, read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ModelTestSupport.h"
#include "graphics/AlphaQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/RendererLibrary.h"
#include "util/RegistryMap.h"

namespace {

TEST(ModelSmoke, QuadFixtureIsDrawnUnderTheOffscreenDriver)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfxtest::programDirectory();
    ErrorLog::setFilter("ewi");
    util::RegistryMap::instance()->get("user/daruzeviv/world/fullscreen").setString("0");
    GLDisplayManager_WIN manager(makeSdlDisplayBackend(), RendererLibrary::instance());
    manager.readSettings();
    ASSERT_TRUE(manager.setupRenderer());
    ASSERT_TRUE(manager.initWindow());
    GLStateCache::reset();
    // The part of the context's GL set-up that this drawing relies on: texturing on, as
    // the state cache remembers it.
    glTable().glEnable(GL_TEXTURE_2D);

    // "quad.tga" is red with an alpha channel: the model is translucent and queued.
    CobWriter w;
    w.mesh(1, 0, "Quad", CobWriter::quad());
    CobWriter::Mat material;
    material.texture = "quad.tga";
    w.material(2, 1, 0, material);
    w.end();
    graphics::Structure quad;
    ASSERT_TRUE(Parser::load(gfxtest::putCob("smoke.cob", w.bytes()), quad, nullptr));
    quad.setCoordFrame(CoordFrame());

    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LightManager::instance().disableLighting(); // the texture's own colour
    // Translucent models another test of the process queued without drawing them are not ours.
    graphics::clearQueuedAlphaModels();
    quad.draw();
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 1u);
    GameVariables::setBool("drawAlphaGeometry", true);
    graphics::drawQueuedAlphaModels();
    LightManager::instance().enableLighting();

    // The unit quad covers the upper right quarter of the window; the rest stays blue.
    GLubyte inside[4] = {}, outside[4] = {};
    gl.glReadPixels(600, 450, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    gl.glReadPixels(200, 150, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[2], 50);
    EXPECT_GT(outside[2], 200);
    EXPECT_EQ(gl.glGetError(), 0u);
    manager.swapBuffers();
    EXPECT_TRUE(manager.destroyWindow(true));
}

} // namespace
