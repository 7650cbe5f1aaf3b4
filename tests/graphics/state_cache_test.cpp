// The GL state cache, the extension probe and the translucent queue on the recording table.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "LogCapture.h"
#include "graphics/AlphaQueue.h"
#include "graphics/GLSetup.h"
#include "graphics/GLStateCache.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"

namespace {

// Each test gets a fresh RecordingGL table, which keeps every GL call as text (enum arguments in
// decimal), so tests compare the exact trace or count calls by name.
class StateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the reset, state cached by an earlier test would hide the calls this test
        // expects to see.
        GLStateCache::reset();
        // The alpha-queue tests need this switch on; the switched-off test turns it off itself.
        GameVariables::setBool("drawAlphaGeometry", true);
    }
    RecordingGL gl;
};

TEST_F(StateCacheTest, CachedCapabilitiesReachGLOnlyOnChange)
{
    GLStateCache::enable(GL_BLEND);
    GLStateCache::enable(GL_BLEND);
    GLStateCache::disable(GL_BLEND);
    GLStateCache::disable(GL_BLEND);
    // The second enable and the second disable find the cached value already matching, so each
    // pair sends one call.
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glEnable(3042)", "glDisable(3042)"}));

    gl.clear();
    GLStateCache::enable(GL_TEXTURE_2D); // remembered on: nothing
    GLStateCache::disable(GL_TEXTURE_2D);
    // The initial table also holds this clip plane as off, so only the GL_TEXTURE_2D disable
    // reaches GL.
    GLStateCache::disable(GL_CLIP_PLANE4);
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glDisable(3553)"}));
}

TEST_F(StateCacheTest, UncachedStatesAlwaysReachGL)
{
    // Depth testing and the index array are not in the cache table, so each call passes straight
    // through, duplicates included.
    GLStateCache::enable(GL_DEPTH_TEST);
    GLStateCache::enable(GL_DEPTH_TEST);
    GLStateCache::enableClientState(GL_INDEX_ARRAY);
    GLStateCache::enableClientState(GL_INDEX_ARRAY);
    EXPECT_EQ(gl.count("glEnable"), 2);
    EXPECT_EQ(gl.count("glEnableClientState"), 2);

    gl.clear();
    // The vertex array is cached: only the first of the two enables is sent.
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    GLStateCache::disableClientState(GL_NORMAL_ARRAY); // remembered off
    EXPECT_EQ(gl.count("glEnableClientState"), 1);
    EXPECT_EQ(gl.count("glDisableClientState"), 0);
}

TEST_F(StateCacheTest, MatrixModeEnvModeAndTextureBinding)
{
    GLStateCache::setMatrixMode(GL_MODELVIEW); // the initial mode
    GLStateCache::setMatrixMode(GL_PROJECTION);
    // GL_MODULATE is the remembered initial environment mode, so only the switch to GL_REPLACE
    // appears in the trace.
    GLStateCache::setTexEnvMode(GL_MODULATE);
    GLStateCache::setTexEnvMode(GL_REPLACE);
    GLStateCache::bindTexture(GL_TEXTURE_2D, 7);
    GLStateCache::bindTexture(GL_TEXTURE_2D, 7);
    // The expected trace has no call for this 1D bind.
    GLStateCache::bindTexture(GL_TEXTURE_1D, 9);
    // Forgetting the bound name makes the next bind of texture 7 reach GL again, even though 7 was
    // the last name bound.
    GLStateCache::forgetBoundTexture();
    GLStateCache::bindTexture(GL_TEXTURE_2D, 7);
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glMatrixMode(5889)", "glTexEnvi(8960, 8704, 7681)",
                                                    "glBindTexture(3553, 7)", "glBindTexture(3553, 7)"}));
}

TEST_F(StateCacheTest, ResetRestoresTheInitialTable)
{
    GLStateCache::disable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_BLEND);
    GLStateCache::bindTexture(GL_TEXTURE_2D, 3);
    GLStateCache::reset();
    gl.clear();
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_BLEND);
    GLStateCache::bindTexture(GL_TEXTURE_2D, 0);
    // After reset, texturing is on again, blending is off and texture 0 is bound, so only the
    // blend enable is sent.
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glEnable(3042)"}));
}

TEST_F(StateCacheTest, NewContextSetUpResetsTheCache)
{
    GLStateCache::disable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_CULL_FACE);
    // Setting up a context resets the cache: texturing ends up remembered as on and face culling
    // as off, whatever was cached before.
    graphics::initGLState();
    const auto lines = gl.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glEnable(3553)"), lines.end()) << "the set-up turns texturing on";
    gl.clear();
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_CULL_FACE);
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glEnable(2884)"}));
}

TEST_F(StateCacheTest, ViewMatrixIsRotationTimesTranslation)
{
    // A quarter turn about z after moving by (1, 0, 0): the origin lands on (0, 1, 0).
    Matrix4 rotation;
    // Read as (row, column), these entries send (1, 0, 0) to (0, 1, 0), which the translated
    // origin must reach.
    rotation(0, 0) = 0.0f;
    rotation(0, 1) = -1.0f;
    rotation(1, 0) = 1.0f;
    rotation(1, 1) = 0.0f;
    GLStateCache::setViewMatrix(rotation, 1.0f, 0.0f, 0.0f);
    math::Point origin(0.0f, 0.0f, 0.0f);
    GLStateCache::getViewMatrix().transformPoint(origin);
    EXPECT_NEAR(origin.x, 0.0f, 1e-6f);
    EXPECT_NEAR(origin.y, 1.0f, 1e-6f);
}

TEST_F(StateCacheTest, ExtensionProbe)
{
    // The probe matches whole names in this space-separated string.
    gl.extensions = "GL_ARB_multitexture GL_EXT_compiled_vertex_array GL_EXT_clamp_to_edge";
    initGLExtensions();
    EXPECT_TRUE(hasClampToEdge());
    EXPECT_TRUE(hasCompiledVertexArray());
    // The entry points are looked up, never called.
    EXPECT_EQ(gl.count("wglGetProcAddress"), 2);
}

TEST_F(StateCacheTest, TheExtensionListIsLoggedAFewNamesToALine)
{
    // A driver's 300 names: lines of at most 100 characters after the label, the names
    // whole and in their order; an empty list still gets its line.
    std::string names;
    for (int i = 0; i < 300; ++i)
        names += "GL_EXT_extension_number_" + std::to_string(i) + (i % 7 == 0 ? "  " : " ");
    gl.extensions = names;
    LogCapture log;
    graphics::initGLState();
    std::istringstream lines(log.text());
    std::string joined;
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a prefix test: only lines that start with the label count.
        if (line.rfind("GL extensions: ", 0) != 0)
            continue;
        ++count;
        // 15 is the length of "GL extensions: ".
        const std::string list = line.substr(15);
        EXPECT_LE(list.size(), 100u) << line;
        // Rejoining the pieces with single spaces reproduces the list only if no name was split
        // across lines and the order was kept.
        joined += (joined.empty() ? "" : " ") + list;
    }
    // Names are 25 to 27 characters long, so four of them plus three spaces exceed 100; at most
    // three fit on a line, giving at least 100 lines for 300 names.
    EXPECT_GT(count, 50);
    std::string expected;
    for (int i = 0; i < 300; ++i)
        expected += (i == 0 ? "" : " ") + std::string("GL_EXT_extension_number_") + std::to_string(i);
    EXPECT_EQ(joined, expected);

    gl.extensions.clear();
    LogCapture none;
    graphics::initGLState();
    // An empty extension string still logs the bare label.
    EXPECT_TRUE(none.containsLine("GL extensions: ")) << none.text();
}

// A queued model that records its id when drawn and checks that blending is active at that moment;
// its world matrix is the default Matrix4.
struct FakeModel : graphics::QueuedAlphaModel {
    explicit FakeModel(std::vector<int>& order, int id) : mOrder(order), mId(id) {}
    Matrix4 getWorldMatrix() const override { return Matrix4(); }
    void draw() override
    {
        EXPECT_TRUE(graphics::blendingActive);
        mOrder.push_back(mId);
    }
    std::vector<int>& mOrder;
    int mId;
};

TEST_F(StateCacheTest, QueuedModelsDrawInQueueOrderThenTheQueueEmpties)
{
    std::vector<int> order;
    FakeModel a(order, 1), b(order, 2), c(order, 3);
    graphics::queueAlphaModel(&a);
    graphics::queueAlphaModel(&b);
    graphics::queueAlphaModel(&c);
    // Queueing makes one glGetFloatv call per model, and drawing makes one glLoadMatrixf per
    // model.
    EXPECT_EQ(gl.count("glGetFloatv"), 3);
    gl.clear();
    graphics::drawQueuedAlphaModels();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gl.count("glLoadMatrixf"), 3);
    // Blending goes through the state cache, so the one enable serves all three models, and the
    // last call turns it off again.
    EXPECT_EQ(gl.count("glEnable"), 1); // blending enabled once, cached afterwards
    EXPECT_EQ(gl.names().back(), "glDisable");
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u);
    EXPECT_FALSE(graphics::blendingActive);
}

TEST_F(StateCacheTest, SwitchedOffQueueIsEmptiedUndrawn)
{
    std::vector<int> order;
    FakeModel a(order, 1);
    // With drawing switched off, the queue is emptied without drawing any model or making any GL
    // call.
    GameVariables::setBool("drawAlphaGeometry", false);
    graphics::queueAlphaModel(&a);
    gl.clear();
    graphics::drawQueuedAlphaModels();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u);

    graphics::queueAlphaModel(&a);
    // Clearing empties the queue directly, without the draw path.
    graphics::clearQueuedAlphaModels();
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u);
}

} // namespace
