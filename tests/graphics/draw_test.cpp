// Drawing models and hierarchies on the recording GL table.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/AlphaQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/MaterialTable.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"

namespace {

using graphics::Group;
using graphics::Model;
using graphics::Structure;

// A unit quad at height z with a material of the given texture (none: untextured).
Model quadModel(float z, const char* texture, char facet = 'p', const std::string& name = "quad")
{
    Model m(name);
    m.setVertexCount(4);
    // Corners of a unit square listed counter-clockwise in the XY plane, all at height z; the
    // single quad indexes them 0 to 3 in that order.
    const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        m.getVertices()[i].set(xy[i][0], xy[i][1], z);
    m.setQuadCount(1);
    for (uint32_t i = 0; i < 4; ++i)
        m.getQuads()[0].mIndices[i] = i;
    Material mat;
    mat.facetType = facet;
    // A null texture leaves hasTexture unset, which is how UntexturedModelIsNeverDrawn gets a
    // model that draws nothing.
    if (texture) {
        mat.hasTexture = true;
        mat.textureIndex = TextureManager::loadTexture(texture);
    }
    m.setMaterial(MaterialTable::findOrAdd(mat));
    // Geometry and relief are computed before returning, so callers can draw the model or ask
    // isFlat and hasRelief straight away.
    m.prepareGeometry();
    m.updateRelief();
    return m;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxtest::programDirectory();
        GameVariables::setBool("haveOpenGLContext", false);
        GameVariables::setBool("drawAlphaGeometry", true);
        GLStateCache::reset();
        graphics::clearQueuedAlphaModels();
        LightManager::instance().reset();
        LightManager::instance().buildRoomLightTables();
    }
    // Records each GL call; tests call clear() after building their models so only the calls of
    // the draw under test are counted.
    RecordingGL gl;
};

TEST_F(DrawTest, UntexturedModelIsNeverDrawn)
{
    Model m = quadModel(1, nullptr);
    gl.clear();
    // Both the opaque draw and, after setAlpha, the translucent draw must do nothing: no GL calls
    // and no queue entry.
    m.draw();
    m.setAlpha(0.5f);
    m.draw();
    EXPECT_TRUE(gl.calls().empty());
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u);
}

TEST_F(DrawTest, OpaqueSmoothAndFacetedDrawing)
{
    Model smooth = quadModel(1, "foo.tga", 'p');
    gl.clear();
    // Facet 'p' feeds per-vertex colours through one glColorPointer; facet 'f' below sets a single
    // face colour with glColor4fv instead.
    smooth.draw();
    EXPECT_EQ(gl.count("glColorPointer"), 1);
    EXPECT_EQ(gl.count("glDrawElements"), 1); // the quad as a fan
    EXPECT_EQ(gl.count("glColor4fv"), 0);
    EXPECT_EQ(gl.count("glDepthMask"), 0);
    EXPECT_EQ(gl.count("glPushMatrix"), 0); // static geometry loads no matrix

    Model faceted = quadModel(1, "foo.tga", 'f');
    gl.clear();
    faceted.draw();
    EXPECT_EQ(gl.count("glColorPointer"), 0);
    EXPECT_EQ(gl.count("glColor4fv"), 1);
    EXPECT_EQ(gl.count("glDrawElements"), 1);
}

TEST_F(DrawTest, TranslucentModelIsQueuedThenDrawnWithItsRoom)
{
    Model a = quadModel(1, "foo.tga");
    Model b = quadModel(1, "foo.tga");
    a.setAlpha(0.5f);
    b.setAlpha(0.5f);
    gl.clear();
    // Each model is drawn under a different current room, which the queue must save per entry and
    // restore when it draws that entry.
    LightManager::instance().setCurrentRoom(1);
    a.draw();
    LightManager::instance().setCurrentRoom(2);
    b.draw();
    EXPECT_EQ(gl.count("glDrawElements"), 0);
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 2u);
    EXPECT_EQ(a.getAlpha(), 0.5f); // kept for the deferred draw
    LightManager::instance().setCurrentRoom(0);

    graphics::drawQueuedAlphaModels();
    EXPECT_EQ(gl.count("glDrawElements"), 2);
    // One glLoadMatrixf per queued entry: deferred models reload their own matrix.
    EXPECT_EQ(gl.count("glLoadMatrixf"), 2);
    EXPECT_EQ(LightManager::instance().getCurrentRoom(), 2); // the last entry's saved room
    EXPECT_EQ(a.getAlpha(), 1.0f);
    EXPECT_EQ(b.getAlpha(), 1.0f);
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u);
    // 127/255 is the 0.5 alpha scaled by 255 (127.5) and truncated.
    EXPECT_FLOAT_EQ(LightManager::instance().getCurrentColor()[3], 127 / 255.0f);

    Model glass = quadModel(1, "alpha.tga"); // an alpha channel makes it translucent
    EXPECT_TRUE(glass.isTranslucent());
    glass.draw();
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 1u);
}

TEST_F(DrawTest, FlatModelDrawsWithoutDepthWrites)
{
    // Height 0.004 counts as flat while 0.006 below does not, so the flatness threshold lies
    // between them.
    Model flat = quadModel(0.004f, "foo.tga");
    EXPECT_TRUE(flat.isFlat());
    EXPECT_FALSE(flat.hasRelief());
    gl.clear();
    flat.draw();
    std::vector<std::string> masks;
    for (const auto& line : gl.lines())
        if (line.rfind("glDepthMask", 0) == 0 || line.rfind("glDrawElements", 0) == 0)
            masks.push_back(line.substr(0, line.find('(')) + line.substr(line.find('('), 2));
    // Depth writes are switched off around the flat quad's draw and back on afterwards, in that
    // order.
    EXPECT_EQ(masks, (std::vector<std::string>{"glDepthMask(0", "glDrawElements(6", "glDepthMask(1"}));
    EXPECT_FALSE(quadModel(0.006f, "foo.tga").isFlat());
}

TEST_F(DrawTest, AVertexlessTexturedMeshDrawsNothingToLight)
{
    // A model file may hold a mesh without vertices; smooth shading lights per vertex.
    Model empty("empty");
    Material mat;
    mat.facetType = 'p';
    mat.hasTexture = true;
    mat.textureIndex = TextureManager::loadTexture("foo.tga");
    empty.setMaterial(MaterialTable::findOrAdd(mat));
    empty.prepareGeometry();
    gl.clear();
    // Without vertices there is nothing to light or draw, so no glDrawElements is issued.
    empty.draw();
    EXPECT_EQ(gl.count("glDrawElements"), 0);
}

TEST_F(DrawTest, StructureLoadsOneMatrixAndHiddenGroupsHideTheirSubtree)
{
    Structure s;
    Group outer("outer"), inner("inner");
    inner.addModel(quadModel(1, "foo.tga"));
    outer.addGroup(inner);
    outer.addModel(quadModel(1, "foo.tga"));
    s.addGroup(outer);
    s.addModel(quadModel(1, "foo.tga"));
    gl.clear();
    // The three quads sit at three levels of the tree (structure, outer group, inner group); one
    // push/pop pair covers all of them.
    s.draw();
    EXPECT_EQ(gl.count("glPushMatrix"), 1);
    EXPECT_EQ(gl.count("glPopMatrix"), 1);
    EXPECT_EQ(gl.count("glDrawElements"), 3);

    // Hiding the outer group also skips the inner group below it, leaving only the structure's own
    // quad.
    s.getSubGroups()[0].setVisible(false);
    gl.clear();
    s.draw();
    EXPECT_EQ(gl.count("glDrawElements"), 1);
}

TEST_F(DrawTest, FaceCounters)
{
    // The counters are static on Model, so they are reset before the hidden quad is drawn.
    Model::resetDrawCounters();
    Model m = quadModel(1, "foo.tga", 'f');
    m.getQuads()[0].mHidden = 1;
    m.draw();
    // A hidden face counts toward the total but not toward the drawn count.
    EXPECT_EQ(Model::counters().drawnQuads, 0);
    EXPECT_EQ(Model::counters().totalQuads, 1);
}

} // namespace

namespace {

TEST_F(DrawTest, DebugBoxesWidenTheLinesOfNodesWithoutRelief)
{
    Group g("g");
    g.addModel(quadModel(0.0f, "foo.tga")); // flat: no relief
    // Updates the group's relief flag from its flat model before the boxes are drawn.
    g.updateHasRelief();
    gl.clear();
    g.drawDebugBoxes();
    std::vector<std::string> widths;
    for (const auto& line : gl.lines())
        if (line.rfind("glLineWidth", 0) == 0)
            widths.push_back(line);
    // The group's box, then its model's box, each drawn wide and followed by width 1.
    ASSERT_EQ(widths.size(), 6u);
    // Entries 1 and 4 are left unchecked; only the wide width opening each box and the reset to 1
    // after it are pinned.
    EXPECT_EQ(widths[0], "glLineWidth(5)");
    EXPECT_EQ(widths[2], "glLineWidth(1)");
    EXPECT_EQ(widths[3], "glLineWidth(5)");
    EXPECT_EQ(widths[5], "glLineWidth(1)");
}

} // namespace
