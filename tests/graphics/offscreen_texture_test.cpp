// The real GL under SDL's offscreen driver (Mesa llvmpipe): a texture read from a TGA
// asset, cached and bound through the state cache, drawn on a quad and read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GraphicsTestSupport.h"
#include "graphics/GLSetup.h"
#include "graphics/GLStateCache.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/PlatformData.h"
#include "platforms/PlatformTestSupport.h"
#include "platforms/RendererLibrary.h"

namespace {

TEST(OffscreenTexture, TexturedQuadReadsBackItsTexel)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfxtest::programDirectory();
    // Settings changed through ScopedSettings apply to this test alone; here the window is not
    // fullscreen.
    ScopedSettings settings;
    settings.world("fullscreen", "0");
    TextureManager::clear();

    GLDisplayManager_WIN manager(makeSdlDisplayBackend(), RendererLibrary::instance());
    // The hooks are copied, given graphics::initGLState for GL set-up, and put back before the
    // window is made.
    DisplayHooks hooks = manager.hooks();
    hooks.initGLState = graphics::initGLState;
    manager.setHooks(hooks);
    manager.readSettings();
    ASSERT_TRUE(manager.setupRenderer());
    ASSERT_TRUE(manager.initWindow());
    EXPECT_TRUE(hasClampToEdge()) << "Mesa offers GL 1.2 or later";

    graphics::Texture& texture = *TextureManager::getTexture(TextureManager::loadTexture("Models/Quad.TGA"));
    // Caching uploads the loaded texture, so it no longer needs caching; the file carries an alpha
    // channel.
    TextureManager::cacheAllTextures();
    ASSERT_FALSE(texture.needsCaching());
    EXPECT_TRUE(texture.hasAlpha());

    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // An orthographic unit square over the viewport makes the quad below fill the window, so the
    // centre pixel samples the texture, which must read back pure red.
    gl.glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    GLStateCache::enable(GL_TEXTURE_2D);
    texture.bind();
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0.0f, 0.0f);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glTexCoord2f(1.0f, 0.0f);
    gl.glVertex3f(1.0f, 0.0f, 0.0f);
    gl.glTexCoord2f(1.0f, 1.0f);
    gl.glVertex3f(1.0f, 1.0f, 0.0f);
    gl.glTexCoord2f(0.0f, 1.0f);
    gl.glVertex3f(0.0f, 1.0f, 0.0f);
    gl.glEnd();
    GLubyte pixel[4] = {};
    gl.glReadPixels(manager.getWidth() / 2, manager.getHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(gl.glGetError(), 0u);

    // Uncaching returns the texture to needing an upload, and clearing the manager keeps it from
    // later tests.
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(texture.needsCaching());
    EXPECT_TRUE(manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
