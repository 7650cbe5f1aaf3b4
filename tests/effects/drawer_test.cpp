// The OpenGL drawer on the recording GL table: blend factors from descriptions, the GL
// calls of a frame and the corners of the camera-facing squares.
#include "ParticleTestSupport.h"

#include "effects/FountainGenerator.h"
#include "graphics/TextureManager.h"

using namespace fxtest;

namespace {

// The vertex array the drawer hands GL, read at every glDrawArrays.
const GLfloat* gVertices = nullptr;
// Set in each fixture's constructor, because plain function pointers in the GL table cannot reach
// the fixture.
std::vector<std::array<float, 12>>* gQuads = nullptr;

// Records the call with "ptr" in place of the address so the lines compare the same on every run,
// and keeps the pointer for captureDrawArrays.
void captureVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr)
{
    RecordingGL::active()->record("glVertexPointer", std::to_string(size) + ", " + std::to_string(type) + ", " +
                                                         std::to_string(stride) + ", ptr");
    gVertices = static_cast<const GLfloat*>(ptr);
}

// Copies the 4 corners × 3 coordinates at the moment of the draw, because the array may be
// refilled for the next particle; glVertexPointer must have run first.
void captureDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    RecordingGL::active()->record("glDrawArrays",
                                  std::to_string(mode) + ", " + std::to_string(first) + ", " + std::to_string(count));
    std::array<float, 12> quad;
    std::copy(gVertices, gVertices + 12, quad.begin());
    gQuads->push_back(quad);
}

class DrawerTest : public ParticleTest {
protected:
    DrawerTest()
    {
        // The hooks replace entries of the recording table, so they apply only while this fixture
        // is alive.
        gQuads = &quads;
        gl.table().glVertexPointer = captureVertexPointer;
        gl.table().glDrawArrays = captureDrawArrays;
        // The texture manager is emptied before and after each test so textures made here do not
        // carry across tests.
        TextureManager::clear();
    }
    ~DrawerTest() override { TextureManager::clear(); }

    // A drawer whose texture is already in GL, so a frame's calls are the drawer's own.
    OpenGLDrawer texturedDrawer()
    {
        // Caching the texture and enabling culling before gl.clear() keeps those set-up calls out
        // of the record, so the record holds just the calls the draw makes.
        OpenGLDrawer drawer;
        drawer.buildFromString("OpenGLDrawer spark.tga GL_SRC_ALPHA GL_ONE");
        drawer.getTexture()->cache();
        GLStateCache::enable(GL_CULL_FACE);
        gl.clear();
        return drawer;
    }

    std::vector<std::array<float, 12>> quads;
};

} // namespace

// Accepted pairs are stored as given; a rejected pair or an unknown name falls back to GL_ONE,
// GL_ONE and is logged, and the texture is still replaced.
TEST_F(DrawerTest, BlendFactorsFromDescriptions)
{
    struct Case {
        const char* text;
        GLenum source, dest;
        const char* message; // empty: none
    };
    const Case cases[] = {
        {"OpenGLDrawer a.tga GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, ""},
        {"OpenGLDrawer a.tga GL_ONE GL_ONE", GL_ONE, GL_ONE, ""},
        {"OpenGLDrawer a.tga GL_DST_COLOR GL_ZERO", GL_DST_COLOR, GL_ZERO, ""},
        {"OpenGLDrawer a.tga GL_SRC_COLOR GL_ZERO", GL_ONE, GL_ONE,
         "OpenGLDrawer::buildFromString(OpenGLDrawer a.tga GL_SRC_COLOR GL_ZERO): invalid blend mode "
         "(GL_SRC_COLOR,GL_ZERO) specified.\n"},
        {"OpenGLDrawer a.tga GL_ONE GL_SRC_ALPHA_SATURATE", GL_ONE, GL_ONE, "invalid blend mode"},
        {"OpenGLDrawer a.tga gl_one GL_ONE", GL_ONE, GL_ONE,
         "OpenGLDrawer::buildFromString(OpenGLDrawer a.tga gl_one GL_ONE): particle drawer read invalid blend "
         "enum.\n"},
    };
    for (const Case& c : cases) {
        // A capture per case keeps one case's messages from showing up in the next case's check.
        LogCapture one;
        OpenGLDrawer drawer;
        drawer.buildFromString(c.text);
        EXPECT_EQ(drawer.getSourceFactor(), c.source) << c.text;
        EXPECT_EQ(drawer.getDestFactor(), c.dest) << c.text;
        EXPECT_NE(drawer.getTexture(), nullptr) << "the texture is replaced even with bad factors";
        // An empty message means the case must log nothing at all; "invalid blend mode" is matched
        // as part of the line.
        if (*c.message != '\0')
            EXPECT_TRUE(one.contains(c.message)) << c.text;
        else
            EXPECT_EQ(one.text(), "") << c.text;
    }
    // Name lookup is case-sensitive.
    EXPECT_EQ(OpenGLDrawer::blendFactorFromName("GL_one"), GL_INVALID_ENUM);
}

// Only two words follow the name, so the text is rejected as a whole: the texture and factors from
// texturedDrawer stay.
TEST_F(DrawerTest, ShortDescriptionsChangeNothing)
{
    OpenGLDrawer drawer = texturedDrawer();
    graphics::Texture* texture = drawer.getTexture();
    drawer.buildFromString("OpenGLDrawer other.tga GL_ONE");
    EXPECT_EQ(drawer.getTexture(), texture);
    EXPECT_EQ(drawer.getSourceFactor(), GL_SRC_ALPHA);
    EXPECT_TRUE(log.contains("OpenGLDrawer::buildFromString(OpenGLDrawer other.tga GL_ONE): particle drawer got "
                             "invalid string.\n"));
}

// A default drawer has no texture and must make no GL call at all.
TEST_F(DrawerTest, WithoutATextureNothingIsDrawn)
{
    ParticleSystem& system = makeSystem(FountainGenerator());
    put(system, math::Point(), math::ZERO_VECTOR);
    OpenGLDrawer().draw(system);
    EXPECT_TRUE(gl.calls().empty());
}

// The frame disables culling and depth writes, blends with the pair set in texturedDrawer, draws
// one four-vertex quad per particle, then restores depth writes and culling.
TEST_F(DrawerTest, OneQuadPerParticleWithDepthWritesOffThenOn)
{
    ParticleSystem& system = makeSystem(FountainGenerator());
    put(system, math::Point(1, 2, 3), math::ZERO_VECTOR, 2.0f).color = Color(10, 20, 30, 40);
    OpenGLDrawer drawer = texturedDrawer();
    drawer.draw(system);
    EXPECT_EQ(gl.count("glDrawArrays"), 1);
    const std::vector<std::string> lines = gl.lines();
    const std::vector<std::string> expected{
        "glDisable(2884)",                         // culling off
        "glDepthMask(0)",
        "glEnable(3042)",                          // blending
        "glBlendFunc(770, 1)",
        "glPushMatrix()",
        "glLoadMatrixf(ptr)",
        "glEnableClientState(32884)",
        "glEnableClientState(32888)",
        "glVertexPointer(3, 5126, 0, ptr)",
        "glTexCoordPointer(2, 5126, 0, ptr)",
        "glColor4ubv(ptr)",
        "glDrawArrays(7, 0, 4)",
        "glDepthMask(1)",
        "glEnable(2884)",
        "glPopMatrix()",
    };
    // The texture's bind comes between culling and the depth mask.
    std::vector<std::string> drawn;
    // rfind(prefix, 0) == 0 is a prefix test; the bind and texture-environment calls are left out
    // because the texture code makes them.
    for (const std::string& line : lines)
        if (line.rfind("glBindTexture", 0) != 0 && line.rfind("glTexEnv", 0) != 0)
            drawn.push_back(line);
    EXPECT_EQ(drawn, expected);
}

// A size of 2 gives half-extents of 1, so each corner lies 1 along the view's left and up; the
// second camera is rolled so that up is +Y and left is -Z.
TEST_F(DrawerTest, CornersFaceTheCameraWhateverItsRoll)
{
    struct Case {
        CoordFrame camera;
        math::Vector left, up; // the view's left and up
    };
    const Case cases[] = {
        {CoordFrame(math::Point(-10, 0, 0), math::X_AXIS, math::Z_AXIS), math::Y_AXIS, math::Z_AXIS},
        {CoordFrame(math::Point(-10, 0, 0), math::X_AXIS, math::Y_AXIS), math::NEG_Z_AXIS, math::Y_AXIS}, // rolled
    };
    for (const Case& c : cases) {
        World::getInstance()->getCamera().frame = c.camera;
        ParticleSystem& system = makeSystem(FountainGenerator());
        put(system, math::Point(1, 2, 3), math::ZERO_VECTOR, 2.0f);
        OpenGLDrawer drawer = texturedDrawer();
        // Cleared every pass so the second camera is not checked against the first camera's quad.
        quads.clear();
        drawer.draw(system);
        ASSERT_EQ(quads.size(), 1u);
        const math::Point p(1, 2, 3);
        // Top left, top right, bottom right, bottom left: +-1 along left and up.
        const math::Point corners[4] = {p + c.up + c.left, p + c.up - c.left, p - c.up - c.left, p - c.up + c.left};
        // Corner k keeps x, y and z at floats 3k, 3k+1 and 3k+2.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(quads[0][3 * k], corners[k].x, 1e-5f) << k;
            EXPECT_NEAR(quads[0][3 * k + 1], corners[k].y, 1e-5f) << k;
            EXPECT_NEAR(quads[0][3 * k + 2], corners[k].z, 1e-5f) << k;
        }
    }
    // Puts the world camera back so later tests do not inherit this view.
    World::getInstance()->getCamera().frame = CoordFrame();
}

// Rate 40 over 0.1 s emits 4; an update with the clock unchanged emits and moves nothing, yet the
// killer still removes the below-ground particle and the 3 left are drawn.
TEST_F(DrawerTest, FramesWithoutAPhysicsTickStillKillForgeAndDraw)
{
    FountainGenerator fountain;
    fountain.buildFromString("FountainGenerator 40 0.2 0 0 2 1");
    TimeForger forger;
    forger.buildFromString("TimeForger 0 1 (1 1 1 1) (0 0 0 1) 1 3");
    ParticleSystem& system = *ParticleSystemManager::getInstance().createSystem(
        DefaultMover(), TimeKiller(5.0f), fountain, texturedDrawer(), forger);
    step(system, 0.1f);
    const int emitted = system.getNumParticles();
    ASSERT_EQ(emitted, 4);
    int count = 0;
    const math::Point first = system.getParticles(count)[0].position;
    // Index 1 is lowered so that index 0 stays where it is and its position can be compared.
    system.getParticles(count)[1].position.z = -1.0f; // below ground: the killer takes it
    gl.clear();
    system.update(); // elapsed 0
    EXPECT_EQ(system.getNumParticles(), emitted - 1) << "nothing emitted, one killed";
    EXPECT_EQ(system.getParticles(count)[0].position, first) << "nothing moved";
    EXPECT_EQ(gl.count("glDrawArrays"), emitted - 1) << "the rest drawn";
}
