// Textures and the texture manager on the recording GL table, with TGA fixtures in the
// asset tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphicsTestSupport.h"
#include "LogCapture.h"
#include "graphics/GLStateCache.h"
#include "graphics/TextureManager.h"
#include "platforms/RecordingGL.h"
#include "util/RegistryMap.h"
#include "util/console/SlowableClock.h"

using graphics::AnimTexture;
using graphics::StaticTexture;

namespace {

// One captured glTexImage2D call: its mip level, its size and a copy of its pixel bytes.
struct Upload {
    GLint level;
    GLsizei width;
    GLsizei height;
    std::vector<uint8_t> bytes;
};
// The list is shared by all tests through a function-local static, so SetUp clears it.
std::vector<Upload>& uploads()
{
    static std::vector<Upload> all;
    return all;
}
// Stands in for glTexImage2D in the recording table. It copies width × height × components bytes,
// which treats the components argument as bytes per pixel (3 or 4 in these tests).
void captureTexImage(GLenum, GLint level, GLint components, GLsizei width, GLsizei height, GLint, GLenum,
                     GLenum, const GLvoid* pixels)
{
    const auto* p = static_cast<const uint8_t*>(pixels);
    uploads().push_back({level, width, height,
                         std::vector<uint8_t>(p, p + static_cast<std::size_t>(width) * height * components)});
}

// A clock whose real time is whatever the test stores in seconds, so animation frames can be
// chosen by setting that field.
class FixedClock : public SlowableClock {
public:
    FixedClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getRealTime() override { return seconds; }
    float seconds = 0.0f;
};

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asset-tree fixtures are loaded relative to the program directory set here.
        gfxtest::programDirectory();
        ErrorLog::setFilter("ewi");
        TextureManager::clear();
        GLStateCache::reset();
        // AnimTexture reads time from this static clock; TearDown clears it so no pointer to the
        // destroyed fixture member remains.
        AnimTexture::setClock(&clock);
        uploads().clear();
        // Uploads are captured instead of recorded as text, so tests can inspect the pixels
        // themselves.
        gl.table().glTexImage2D = captureTexImage;
    }
    void TearDown() override { AnimTexture::setClock(nullptr); }

    graphics::Texture& load(const std::string& name)
    {
        // loadTexture returns an index, and getTexture turns that index into the texture.
        return *TextureManager::getTexture(TextureManager::loadTexture(name));
    }
    AnimTexture& anim(const std::string& name)
    {
        auto* texture = dynamic_cast<AnimTexture*>(&load(name));
        EXPECT_NE(texture, nullptr) << name;
        return *texture;
    }

    RecordingGL gl;
    FixedClock clock;
};

TEST_F(TextureTest, TableKeysOnTheLowerCasedBaseName)
{
    // Directory and case are ignored: all three names reduce to the same "textures/" entry, so the
    // table holds one texture.
    const int first = TextureManager::loadTexture("Models/Foo.TGA");
    EXPECT_EQ(TextureManager::loadTexture("Models/Foo.TGA"), first);
    EXPECT_EQ(TextureManager::loadTexture("C:\\other\\FOO.tga"), first);
    EXPECT_EQ(TextureManager::getTexture(first)->getName(), "textures/foo.tga");
    EXPECT_EQ(TextureManager::getNumTextures(), 1);
    // Index 1 is past the single entry, and -1 is below zero; both give nullptr.
    EXPECT_EQ(TextureManager::getTexture(1), nullptr);
    EXPECT_EQ(TextureManager::getTexture(-1), nullptr);
}

TEST_F(TextureTest, AnimatedNames)
{
    struct Case {
        const char* file;
        int frames; // 0: static
        int playMode;
    };
    // The number after "_a" is the last frame, so a00 gives one frame and a03 four. A "_p" part,
    // in either case, goes with play mode 0; without one the mode is 1. A bare "_a" or a negative
    // number gives a static texture.
    const Case cases[] = {
        {"sign_a00.tga", 1, 1}, {"sign_a.tga", 0, 0}, {"x_P05_a01.tga", 2, 0},
        {"lava_p10_a03.TGA", 4, 0}, {"neg_a-1.tga", 0, 0},
    };
    for (const Case& c : cases) {
        graphics::Texture& texture = load(c.file);
        auto* animated = dynamic_cast<AnimTexture*>(&texture);
        if (c.frames == 0) {
            EXPECT_EQ(animated, nullptr) << c.file;
            continue;
        }
        ASSERT_NE(animated, nullptr) << c.file;
        EXPECT_EQ(static_cast<int>(animated->getFrameNames().size()), c.frames) << c.file;
        EXPECT_EQ(animated->getPlayMode(), c.playMode) << c.file;
        EXPECT_EQ(animated->getFrameRate(), 30);
        // The texture's own name is that of its last frame, and the first frame's name has the
        // number replaced by 00.
        EXPECT_EQ(animated->getName(), animated->getFrameNames().back());
    }
    EXPECT_EQ(anim("lava_p10_a03.TGA").getFrameNames().front(), "textures/lava_p10_a00.tga");
}

TEST_F(TextureTest, FrameSelection)
{
    struct Case {
        int frames;
        int playMode;
        float seconds;
        int frame;
    };
    // The frame step is seconds × 30, truncated. Mode 1 loops over n frames (step mod n). Mode 0
    // ping-pongs with a cycle of 2(n − 1) steps, so 4 frames give a cycle of 6 and step 6 is back
    // at frame 0.
    const Case cases[] = {
        {2, 0, 0.5f, 1},   // t = 15, 15 mod 2
        {4, 1, 1.0f, 2},   // loop: 30 mod 4
        {4, 0, 0.1f, 3},   // ping-pong: t = 3
        {4, 0, 0.13f, 3},  // t = 3.9, truncated
        {4, 0, 0.2f, 0},   // 6 mod 6
        {1, 0, 0.7f, 0},   // one ping-pong frame has no cycle: frame 0
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (int i = 0; i < c.frames; ++i)
            names.push_back(i % 2 == 0 ? "textures/run_a00.tga" : "textures/run_a01.tga");
        AnimTexture texture(names, 30, c.playMode);
        texture.cache();
        ASSERT_EQ(texture.getFrameRate(), 30);
        EXPECT_EQ(texture.frameAt(c.seconds), c.frame) << c.frames << " frames at " << c.seconds;
        clock.seconds = c.seconds;
        gl.clear();
        texture.bind();
        // bind() at the same clock time must bind the GL name of the frame that frameAt chose.
        EXPECT_EQ(gl.lines().back(), "glBindTexture(3553, " + std::to_string(texture.getFrameGLName(c.frame)) + ")");
    }
}

TEST_F(TextureTest, AnimatedTexturesWithoutFrames)
{
    // With no frames, cache and bind do nothing, and no texture is bound.
    AnimTexture none({}, 30, 0);
    none.cache();
    EXPECT_EQ(none.getFrameCount(), 0);
    gl.clear();
    none.bind();
    EXPECT_EQ(gl.count("glBindTexture"), 0);

    AnimTexture uncached({"textures/run_a00.tga"}, 30, 1);
    LogCapture log;
    // Binding before caching logs an error instead of binding.
    uncached.bind();
    EXPECT_TRUE(log.contains("AnimTexture:: You tried to use a texture you hadn't loaded!\n"));
}

TEST_F(TextureTest, MissingThirdFrameGivesTheFallbackAtOneFramePerSecond)
{
    AnimTexture& texture = anim("Run_a03.tga");
    LogCapture log;
    // Frame a02 of four is missing. It is replaced by a 4 × 4, three-component fallback, and the
    // frame rate drops from 30 to 1.
    texture.cache();
    EXPECT_TRUE(log.contains("MISSING ASSET?: Couldn't get texture file textures/run_a02.tga.\n"));
    EXPECT_EQ(texture.getFrameCount(), 4);
    EXPECT_EQ(texture.getFrameRate(), 1);
    ASSERT_EQ(uploads().size(), 4u);
    // The fallback frame: 4 x 4, three components, green where both halves agree.
    const Upload& fallback = uploads()[2];
    ASSERT_EQ(fallback.bytes.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(fallback.bytes.begin(), fallback.bytes.begin() + 3),
              (std::vector<uint8_t>{0, 255, 0}));
    // At 1 frame per second, 2.5 seconds truncates to step 2, and looping over 4 frames gives
    // frame 2, the fallback.
    clock.seconds = 2.5f;
    gl.clear();
    texture.bind();
    EXPECT_EQ(gl.lines().back(), "glBindTexture(3553, " + std::to_string(texture.getFrameGLName(2)) + ")");

    // Uncaching marks the texture for caching again, and caching everything rebuilds all four
    // frames, the fallback included.
    TextureManager::uncacheAllTextures();
    EXPECT_TRUE(texture.needsCaching());
    TextureManager::cacheAllTextures();
    EXPECT_EQ(texture.getFrameCount(), 4);
}

TEST_F(TextureTest, SizeChecks)
{
    LogCapture log;
    load("wide.tga").cache();
    // A 16:1 image logs an aspect-ratio warning; a square one does not.
    EXPECT_TRUE(log.contains("has an aspect ratio of 16.000000"));
    load("square.tga").cache();
    EXPECT_EQ(log.text().find("Texture textures/square.tga has an aspect"), std::string::npos);

    auto& odd = dynamic_cast<StaticTexture&>(load("odd.tga"));
    gl.clear();
    // An image of invalid width gets no GL name. It is still marked as cached, so it is not
    // retried, and binding it binds texture 0.
    odd.cache();
    EXPECT_TRUE(log.contains("StaticTexture: cache(): Texture textures/odd.tga has invalid width.\n"));
    EXPECT_EQ(gl.count("glGenTextures"), 0);
    EXPECT_FALSE(odd.needsCaching());
    odd.bind();
    EXPECT_EQ(gl.lines().back(), "glBindTexture(3553, 0)");
}

TEST_F(TextureTest, MipmapLevelsAreComputedInSoftware)
{
    // A mipmapping minification filter makes cache() build and upload the whole chain.
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    graphics::Texture& flat = load("flat.tga");
    flat.cache();
    ASSERT_EQ(uploads().size(), 4u);
    // Each level halves both sides but never goes below 1: 8 × 2, 4 × 1, 2 × 1, 1 × 1, at levels 0
    // to 3.
    const std::pair<int, int> sizes[] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(uploads()[i].level, static_cast<GLint>(i));
        EXPECT_EQ(uploads()[i].width, sizes[i].first);
        EXPECT_EQ(uploads()[i].height, sizes[i].second);
        // A uniform colour survives every level.
        for (std::size_t k = 0; k < uploads()[i].bytes.size(); k += 4)
            EXPECT_EQ(std::vector<uint8_t>(uploads()[i].bytes.begin() + k, uploads()[i].bytes.begin() + k + 4),
                      (std::vector<uint8_t>{30, 20, 10, 40}));
    }
    EXPECT_TRUE(flat.hasAlpha());
}

TEST_F(TextureTest, UnconvertibleAndMissingImagesUseTheFallback)
{
    LogCapture log;
    // An unconvertible 8-bit image and a missing file both upload the same 32-wide fallback with
    // no alpha: green at pixel 0 and pink at pixel 16.
    for (const char* name : {"grey.tga", "nowhere.tga"}) {
        uploads().clear();
        graphics::Texture& texture = load(name);
        texture.cache();
        ASSERT_EQ(uploads().size(), 1u) << name;
        EXPECT_EQ(uploads()[0].width, 32);
        const std::vector<uint8_t>& px = uploads()[0].bytes;
        EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 3), (std::vector<uint8_t>{0, 255, 0}));
        const std::size_t pink = 16 * 3; // (16, 0)
        EXPECT_EQ(std::vector<uint8_t>(px.begin() + pink, px.begin() + pink + 3),
                  (std::vector<uint8_t>{255, 128, 192}));
        EXPECT_FALSE(texture.hasAlpha());
    }
    EXPECT_TRUE(log.contains("MISSING ASSET?: Error opening file (textures/nowhere.tga).\n"));
    // A missing file is logged twice, once on open and once as a read error.
    EXPECT_TRUE(log.contains("CORRUPTED ASSET?: Error occurred while reading texture textures/nowhere.tga"));
}

TEST_F(TextureTest, DetectAlphaMakesNoGLCall)
{
    graphics::Texture& alpha = load("alpha.tga");
    graphics::Texture& plain = load("foo.tga");
    gl.clear();
    // detectAlpha works from the image alone: no GL call is made and the texture stays uncached.
    alpha.detectAlpha();
    plain.detectAlpha();
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_TRUE(alpha.hasAlpha());
    EXPECT_FALSE(plain.hasAlpha());
    EXPECT_TRUE(alpha.needsCaching());
}

TEST_F(TextureTest, IdealAndActualParameters)
{
    LogCapture log;
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, 1);
    EXPECT_TRUE(log.contains("TextureManager::setIdealTexParameter called with an unknown parameter name.\n"));
    // An unknown parameter name is logged, and reading it back gives GL_INVALID_ENUM.
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_ENV_MODE), static_cast<GLint>(GL_INVALID_ENUM));
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    graphics::Texture& texture = load("foo.tga");
    // The ideal wrap mode changes between loadTexture and cache; the expected line pins which
    // value the cached texture sends among its four glTexParameteri calls.
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    texture.cache();
    EXPECT_EQ(gl.count("glTexParameteri"), 4);
    const auto lines = gl.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glTexParameteri(3553, 10242, 10496)"), lines.end());

    // With no registry settings, magnification defaults to GL_LINEAR and minification to
    // GL_LINEAR_MIPMAP_NEAREST.
    TextureManager::loadUserFilterSettings(); // no settings: the defaults
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER), static_cast<GLint>(GL_LINEAR));
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MIN_FILTER),
              static_cast<GLint>(GL_LINEAR_MIPMAP_NEAREST));

    util::RegEntry& mag = util::RegistryMap::instance()->get("user/graphics/demos/magfilter");
    util::RegEntry& min = util::RegistryMap::instance()->get("user/graphics/demos/minfilter");
    mag.setString("GL_NEAREST_MIPMAP_LINEAR");
    min.setString("GL_BOGUS");
    TextureManager::loadUserFilterSettings();
    // A mipmap filter name given for magnification comes out as GL_NEAREST, since magnification
    // has no mipmap forms.
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER), static_cast<GLint>(GL_NEAREST));
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MIN_FILTER),
              static_cast<GLint>(GL_LINEAR_MIPMAP_NEAREST)) << "an unknown name takes the setting's default";
    int32_t userMin = 0;
    GameVariables::getInt("userMinFilter", userMin);
    // The value that was fallen back to is also stored in the userMinFilter game variable.
    EXPECT_EQ(userMin, static_cast<int32_t>(GL_LINEAR_MIPMAP_NEAREST));
    EXPECT_TRUE(log.contains("unknown filter name 'GL_BOGUS'"));
    // The registry singleton outlives the test, so both entries are set back to the default names.
    mag.setString("GL_LINEAR");
    min.setString("GL_LINEAR_MIPMAP_NEAREST");
}

} // namespace
