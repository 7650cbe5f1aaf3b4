// Text on the real GL under SDL's offscreen driver (Mesa): a glyph of each font leaves
// pixels, the space none.
#include <gtest/gtest.h>

#include "OffscreenConsole.h"

namespace {

TEST(OffscreenText, EachFontDrawsGlyphsAndLeavesTheSpaceEmpty)
{
    consoletest::OffscreenConsole console;
    ASSERT_TRUE(console.open());
    GLDisplayManager_WIN& manager = console.display();

    GLFunctionTable& gl = glTable();
    Alphabet& alphabet = Alphabet::getInstance();
    for (int size = 0; size < Alphabet::FONT_COUNT; ++size) {
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        alphabet.drawTextAtPixel("A", 10, 10, Color(8), 1.0f, size);
        alphabet.drawTextAtPixel(" ", 100, 10, Color(8), 1.0f, size);
        alphabet.flush();
        const int w = Alphabet::charWidth(size);
        const int h = Alphabet::charHeight(size);
        EXPECT_GT(litPixels(manager, 10, 10, w, h), 0) << Alphabet::fontInfo(size).name;
        EXPECT_EQ(litPixels(manager, 100, 10, w, h), 0) << Alphabet::fontInfo(size).name;
    }
    EXPECT_EQ(gl.glGetError(), 0u);
}

} // namespace
