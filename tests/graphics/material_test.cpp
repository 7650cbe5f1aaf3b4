// Materials: equality for sharing, translucency, applying, animation-target binding.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/KeyframeCalls.h"
#include "graphics/LightManager.h"
#include "graphics/Material.h"
#include "graphics/MaterialTable.h"
#include "graphics/TextureManager.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"

namespace {

// Each test starts with the program directory set and the "haveOpenGLContext" game variable false;
// the apply test turns it on and then back off itself.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxtest::programDirectory();
        GameVariables::setBool("haveOpenGLContext", false);
    }
    // Gives a textured material whose index comes from TextureManager::loadTexture, so two calls
    // with names the manager treats as one texture, such as "foo.tga" and "FOO.TGA" below, yield
    // materials with equal indices.
    static Material textured(const char* file)
    {
        Material m;
        m.hasTexture = true;
        m.textureName = file;
        m.textureIndex = TextureManager::loadTexture(file);
        return m;
    }
};

TEST_F(MaterialTest, EqualityIgnoresNamesAndUntexturedMapping)
{
    Material a = textured("foo.tga"), b = textured("FOO.TGA");
    EXPECT_TRUE(a.equals(b)); // same texture index, different names
    // On a textured material the mapping offset takes part in equality; on the untextured pair
    // below the same offset and even a different textureIndex are ignored.
    b.offsetU = 0.5f;
    EXPECT_FALSE(a.equals(b));
    Material plainA, plainB;
    plainB.offsetU = 0.5f;
    plainB.textureIndex = 7;
    EXPECT_TRUE(plainA.equals(plainB));
    // Each case changes one field of a default material, and each must break equality with plainA;
    // the streamed name tells which case failed.
    struct Case {
        const char* what;
        void (*change)(Material&);
    } cases[] = {
        {"colour", [](Material& m) { m.colour.setAlpha(200); }},
        {"facet", [](Material& m) { m.facetType = 'a'; }},
        {"specular", [](Material& m) { m.specular = 0.5f; }},
        {"map flag", [](Material& m) { m.mapFlag = true; }},
        {"autofacet", [](Material& m) { m.autofacetAngle = 30; }},
    };
    for (const Case& c : cases) {
        Material changed;
        c.change(changed);
        EXPECT_FALSE(plainA.equals(changed)) << c.what;
    }
    // findOrAdd hands back the index of an equal entry when one exists, so a second "foo.tga"
    // material adds nothing; get answers nullptr below index 0 and at size(), one past the end.
    int first = MaterialTable::findOrAdd(a);
    EXPECT_EQ(MaterialTable::findOrAdd(textured("foo.tga")), first);
    EXPECT_TRUE(MaterialTable::get(first)->equals(a));
    EXPECT_EQ(MaterialTable::get(-1), nullptr);
    EXPECT_EQ(MaterialTable::get(MaterialTable::size()), nullptr);
}

TEST_F(MaterialTest, TranslucencyWithoutAGLContext)
{
    RecordingGL gl;
    // With the cache emptied, "alpha.tga" and "foo.tga" are read from their files here, so what
    // prepare learns comes from this test.
    TextureManager::clear(); // no texture cached by an earlier test
    Material faded;
    faded.colour.setAlpha(200);
    EXPECT_TRUE(faded.prepare());
    Material alpha = textured("alpha.tga"); // four bytes per pixel
    EXPECT_TRUE(alpha.prepare());
    Material solid = textured("foo.tga");
    // An opaque texture makes prepare answer false, and with no GL context it only reads the
    // alpha, leaving the texture uncached and glTexImage2D never called.
    EXPECT_FALSE(solid.prepare());
    ASSERT_NE(solid.texture, nullptr);
    EXPECT_TRUE(solid.texture->needsCaching()); // only its alpha was learnt
    EXPECT_EQ(gl.count("glTexImage2D"), 0);
}

TEST_F(MaterialTest, ApplyBindsAndScalesTheLightingAlpha)
{
    RecordingGL gl;
    GameVariables::setBool("haveOpenGLContext", true);
    Material m = textured("foo.tga");
    m.prepare();
    // The recording is cleared after prepare so the bind counted next comes from apply alone.
    gl.clear();
    m.apply(0.5f);
    EXPECT_EQ(gl.count("glBindTexture"), 1);
    const float* c = LightManager::instance().getCurrentColor();
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[2], 1.0f);
    // The alpha argument scales the colour's alpha: 0.5 × 255 = 127.5, which the expected 127/255
    // shows taken down to 127.
    EXPECT_FLOAT_EQ(c[3], 127 / 255.0f);
    // Reset so later tests again run without a GL context.
    GameVariables::setBool("haveOpenGLContext", false);
}

TEST(AnimationTargets, StarTargetsShareAllButTheirLastTwoCharacters)
{
    struct Case {
        const char* target;
        bool enabled;
    } cases[] = {{"ship/hull", true}, {"", true}, {"ship/*", true}, {"SHIP/HULL", true}, {"ship/deck", false},
                 {"boat/*", false}, {"ship/hull/x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(keyframes::targetMatches(c.target, "ship/hull"), c.enabled) << c.target;
}

} // namespace
