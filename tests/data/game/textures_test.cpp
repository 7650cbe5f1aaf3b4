// The textures tgagen writes into the game folder: each reads through the asset layer and
// caches under SDL's offscreen driver (Mesa) with a GL name and no error line; the font
// sheets hold a glyph in every cell the console's font table uses, inside clean borders.
#include <gtest/gtest.h>

#include <set>

#include "GameFolder.h"
#include "LogCapture.h"
#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "graphics/ImageData.h"
#include "graphics/OffscreenWindow.h"
#include "graphics/Targa.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"
#include "util/commands/CommandTestSupport.h"

namespace {

bool readTexture(const std::string& name, graphics::ImageData& image)
{
    PackedFile file;
    file.open(name);
    return graphics::Targa().readFromPak(file, image);
}

TEST(GameTextures, EveryTextureReadsAndCachesWithAGlName)
{
    const std::vector<std::string> textures = gamefolder::filesIn("textures", ".tga");
    ASSERT_GE(textures.size(), 30u);
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    ScopedLogFilter filter("e");
    LogCapture log;
    for (const std::string& name : textures) {
        SCOPED_TRACE(name);
        std::string lower = name;
        toLowerCase(lower);
        EXPECT_EQ(name, lower); // the game looks textures up by lower-cased path
        graphics::ImageData image;
        ASSERT_TRUE(readTexture(name, image));
        EXPECT_TRUE(image.isConvertible());
        EXPECT_TRUE(image.bytesPerPixel == 3 || image.bytesPerPixel == 4);

        const int index = TextureManager::loadTexture(name.substr(name.find('/') + 1));
        auto* texture = dynamic_cast<graphics::StaticTexture*>(TextureManager::getTexture(index));
        ASSERT_NE(texture, nullptr); // no name reads as an animated texture
        ASSERT_TRUE(texture->needsCaching());
        texture->cache();
        EXPECT_NE(texture->getGLName(), 0u);
        EXPECT_EQ(texture->getWidth(), image.width);
        EXPECT_EQ(texture->getHeight(), image.height);
    }
    EXPECT_EQ(log.text(), "");
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(window.manager.destroyWindow(true));
    TextureManager::clear();
}

// The alpha of the texel (x, y), y counted from the top row of the picture.
uint8_t alphaAt(const std::vector<uint8_t>& rgba, int size, int x, int y)
{
    return rgba[static_cast<std::size_t>(((size - 1 - y) * size + x) * 4 + 3)];
}

TEST(GameTextures, FontSheetsHoldEveryGlyphOfTheFontTableInsideCleanBorders)
{
    gamefolder::useAsProgramDirectory();
    Alphabet& alphabet = Alphabet::getInstance();
    for (int size = 0; size < Alphabet::FONT_COUNT; ++size) {
        const Alphabet::FontInfo& font = Alphabet::fontInfo(size);
        SCOPED_TRACE(font.file);
        graphics::ImageData image;
        ASSERT_TRUE(readTexture(font.file, image));
        ASSERT_EQ(image.width, font.textureSize);
        ASSERT_EQ(image.height, font.textureSize);
        ASSERT_EQ(image.bytesPerPixel, 4);
        std::vector<uint8_t> rgba(static_cast<std::size_t>(image.width * image.height * 4));
        ASSERT_TRUE(image.getRGBA(rgba.data()));
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            ASSERT_EQ(rgba[i] & rgba[i + 1] & rgba[i + 2], 255) << "not white"; // glyphs live in alpha

        std::set<std::string> shapes;
        int glyphs = 0;
        for (int c = 0; c < 256; ++c) {
            const std::array<int, 2> cell = alphabet.glyphCell(static_cast<uint8_t>(c));
            if (cell[0] < 0)
                continue;
            SCOPED_TRACE(c);
            // The cell's pixels, from the texture coordinates the font table draws with.
            const int left = static_cast<int>(cell[0] * font.cellU * font.textureSize + 0.5f);
            const int top = static_cast<int>(cell[1] * font.cellV * font.textureSize + 0.5f);
            std::string shape;
            int ink = 0, border = 0, widest = -1;
            for (int y = 0; y < font.cellHeight; ++y)
                for (int x = 0; x < font.cellWidth; ++x) {
                    const bool on = alphaAt(rgba, font.textureSize, left + x, top + y) != 0;
                    shape += on ? '#' : '.';
                    if (on && (x == 0 || y == 0))
                        ++border;
                    if (on) {
                        ++ink;
                        widest = std::max(widest, x);
                    }
                }
            EXPECT_EQ(border, 0); // one texel inside the cell
            EXPECT_LT(widest, font.advance); // ink from x = 1 to below the advance
            if (c == ' ') {
                EXPECT_EQ(ink, 0);
                continue;
            }
            EXPECT_GT(ink, 0);
            EXPECT_TRUE(shapes.insert(shape).second) << "the same glyph as another character";
            ++glyphs;
        }
        EXPECT_EQ(glyphs, 95 + 4 - 1); // printable ASCII and four markers, less the space
    }
}

TEST(GameTextures, AlphabetDrawsEveryGlyphOfTheShippedFonts)
{
    gamefolder::useAsProgramDirectory();
    Alphabet::reset();
    OffscreenWindow window;
    ASSERT_TRUE(window.open());
    GLDisplayManager_WIN& manager = window.manager;
    setConsoleDisplay(&manager);
    GameVariables::setBool("drawFontBG", false);
    GLFunctionTable& gl = glTable();
    Alphabet& alphabet = Alphabet::getInstance();
    for (int size = 0; size < Alphabet::FONT_COUNT; ++size) {
        SCOPED_TRACE(Alphabet::fontInfo(size).name);
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Every character with a glyph, one a grid place of 20 x 20 pixels.
        std::vector<std::array<int, 3>> drawn; // character, x, y
        for (int c = 0; c < 256; ++c)
            if (alphabet.glyphCell(static_cast<uint8_t>(c))[0] >= 0) {
                const int n = static_cast<int>(drawn.size());
                drawn.push_back({c, 10 + (n % 25) * 20, 10 + (n / 25) * 20});
                alphabet.drawTextAtPixel(std::string(1, static_cast<char>(c)), drawn.back()[1], drawn.back()[2],
                                         Color(8), 1.0f, size);
            }
        alphabet.flush();
        EXPECT_EQ(drawn.size(), 99u);
        for (const auto& [c, x, y] : drawn) {
            const int lit = litPixels(manager, x, y, Alphabet::charWidth(size), Alphabet::charHeight(size));
            if (c == ' ')
                EXPECT_EQ(lit, 0);
            else
                EXPECT_GT(lit, 0) << "character " << c;
        }
    }
    EXPECT_EQ(gl.glGetError(), 0u);
    setConsoleDisplay(nullptr);
    Alphabet::reset();
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(manager.destroyWindow(true));
    TextureManager::clear();
}

} // namespace
