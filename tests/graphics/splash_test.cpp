// The splash screen on the recording GL table: layout, progress bar, glyphs, and no
// splash texture left in GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/GLStateCache.h"
#include "graphics/Splash.h"
#include "graphics/TextureManager.h"
#include "platforms/RecordingGL.h"

namespace {

class SplashTest : public ::testing::Test {
protected:
    // Each test starts with no textures loaded and a reset state cache, so every upload and delete
    // is recorded here.
    void SetUp() override
    {
        gfxtest::programDirectory();
        ErrorLog::setFilter("e");
        TextureManager::clear();
        GLStateCache::reset();
    }
    // The arguments of every call of that name, in order.
    std::vector<std::string> argsOf(const std::string& name) const
    {
        // Arguments of every call with that name, in recorded order.
        std::vector<std::string> out;
        for (const RecordingGL::Call& call : gl.calls())
            if (call.name == name)
                out.push_back(call.args);
        return out;
    }
    RecordingGL gl;
};

TEST_F(SplashTest, TextGlyphsAdvanceAndTakeTheirSheetSquares)
{
    // Each glyph is a quad 0.03 wide and 0.07 tall, advancing 0.03: -0.988, -0.958, -0.928.
    graphics::drawSplashText(-0.988f, 0.9f, "1.0");
    EXPECT_EQ(argsOf("glVertex3f"),
              (std::vector<std::string>{"-0.988, 0.9, 0", "-0.958, 0.9, 0", "-0.958, 0.97, 0", "-0.988, 0.97, 0",
                                        "-0.958, 0.9, 0", "-0.928, 0.9, 0", "-0.928, 0.97, 0", "-0.958, 0.97, 0",
                                        "-0.928, 0.9, 0", "-0.898, 0.9, 0", "-0.898, 0.97, 0", "-0.928, 0.97, 0"}));
    // "1" is row 3, column 0; "." row 1, column 2; "0" row 1, column 1.
    EXPECT_EQ(argsOf("glTexCoord2f"),
              (std::vector<std::string>{"0, 0.75", "0.25, 0.75", "0.25, 1", "0, 1", "0.5, 0.25", "0.75, 0.25",
                                        "0.75, 0.5", "0.5, 0.5", "0.25, 0.25", "0.5, 0.25", "0.5, 0.5",
                                        "0.25, 0.5"}));
    gl.clear();
    graphics::drawSplashText(0.0f, 0.0f, "7");
    // "7" is row 2, column 2: 0.5 to 0.75 on both axes.
    EXPECT_EQ(argsOf("glTexCoord2f"), (std::vector<std::string>{"0.5, 0.5", "0.75, 0.5", "0.75, 0.75", "0.5, 0.75"}));
    gl.clear();
    // Four characters give only two quads, and the second starts at 0.03, so the blank takes no
    // advance.
    graphics::drawSplashText(0.0f, 0.0f, "1 K?");
    EXPECT_EQ(argsOf("glVertex3f").size(), 8u);
    EXPECT_EQ(argsOf("glVertex3f")[4], "0.03, 0, 0") << "the blank is skipped without advancing";
}

TEST_F(SplashTest, FrameDrawsTheImagesTheBarAndShows)
{
    for (const float progress : {0.0f, 1.0f}) {
        gl.clear();
        graphics::drawSplashScreen("", progress);
        const std::vector<std::string> names = gl.names();
        ASSERT_GE(names.size(), 3u);
        // 16640 is GL_COLOR_BUFFER_BIT with GL_DEPTH_BUFFER_BIT.
        EXPECT_EQ(gl.lines()[0], "glClear(16640)");
        EXPECT_EQ(names[1], "glMatrixMode");
        EXPECT_EQ(names[2], "glLoadIdentity");
        // Five quads of four vertices each; the last four are the progress bar.
        EXPECT_EQ(gl.count("glBegin"), 5);
        const std::vector<std::string> vertices = argsOf("glVertex3f");
        ASSERT_EQ(vertices.size(), 20u);
        EXPECT_EQ(vertices[0], "-0.5, -0.05, 0");
        EXPECT_EQ(vertices[2], "0.5, 0.812, 0");
        EXPECT_EQ(vertices[12], "0.426, -0.984, 0");
        // The bar, untextured.
        EXPECT_EQ(vertices[16], "-0.5, -0.1, 0");
        // The bar's right edge runs from -0.5 at progress 0 to 0.5 at progress 1.
        EXPECT_EQ(vertices[17], progress == 0.0f ? "-0.5, -0.1, 0" : "0.5, -0.1, 0");
        EXPECT_EQ(vertices[18], progress == 0.0f ? "-0.5, 0.1, 0" : "0.5, 0.1, 0");
    }
    const std::vector<std::string> lines = gl.lines();
    // 3553 is GL_TEXTURE_2D, switched off for the untextured bar.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glDisable(3553)"), lines.end());
}

TEST_F(SplashTest, AFrameUploadsEachImageOnceAndDeletesThemAllOnceShown)
{
    // Four images and the glyph sheet, drawn for three glyphs.
    graphics::drawSplashScreen("1.0", 0.4f);
    // Four images and the glyph sheet are each uploaded once for the frame and each deleted once.
    EXPECT_EQ(gl.count("glGenTextures"), 5);
    EXPECT_EQ(gl.count("glDeleteTextures"), 5);
    const std::vector<std::string> names = gl.names();
    // The reverse search's base gives the position just past the last glEnd, so no delete may come
    // before the last quad is done.
    const auto lastQuad = std::find(names.rbegin(), names.rend(), "glEnd").base();
    EXPECT_EQ(std::find(names.begin(), lastQuad, "glDeleteTextures"), lastQuad) << "a texture was deleted mid-frame";
    // After the frame no texture is left uploaded.
    for (int i = 0; i < TextureManager::getNumTextures(); ++i)
        EXPECT_TRUE(TextureManager::getTexture(i)->needsCaching()) << TextureManager::getTexture(i)->getName();

    // Drawn alone, a rectangle and a text delete their texture right away.
    gl.clear();
    graphics::drawSplashText(0.0f, 0.0f, "12");
    graphics::drawTexturedRect(0.0f, 0.0f, 1.0f, 1.0f, "Ombrix.tga", 0.0f, 0.0f, 1.0f, 1.0f);
    // Alone, the text uploads and deletes the glyph sheet once for both glyphs, and the rectangle
    // its own image once.
    EXPECT_EQ(gl.count("glGenTextures"), 2);
    EXPECT_EQ(gl.count("glDeleteTextures"), 2);
    for (int i = 0; i < TextureManager::getNumTextures(); ++i)
        EXPECT_TRUE(TextureManager::getTexture(i)->needsCaching()) << TextureManager::getTexture(i)->getName();
}

} // namespace
