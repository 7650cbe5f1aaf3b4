// The model-file writer read back by the reader: lights, groups, meshes and channels come
// back as written, with chunk sizes that match.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "LogCapture.h"
#include "graphics/CobFileWriter.h"
#include "graphics/ParseCob.h"

namespace {

using graphics::CobFileWriter;

// Each matrix is a 3x4 row-major block (element at row * 4 + column, fourth column the
// translation). For every direction it must have no translation, a third column equal to the
// negated unit direction, symmetry and orthonormal columns. For example, (3, 4, 0) has length 5,
// so the third column must be (-0.6, -0.8, 0).
TEST(CobFileWriter, LightMatricesAreSymmetricHalfTurnsOntoTheDirection)
{
    // The list includes an unnormalised vector and the exact reverse of +z, so normalising and the
    // opposite pole are both exercised.
    const float directions[][3] = {{0, 0, 1}, {0.8f, 0, 0.6f}, {0, -1, 0.3f}, {-0.5f, 0.7f, 0.5f}, {0, 0, -1}, {3, 4, 0}};
    for (const auto& d : directions) {
        SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
        float m[12];
        CobFileWriter::lightMatrix(d, m);
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(m[row * 4 + 3], 0.0f); // no translation
            EXPECT_NEAR(m[row * 4 + 2], -d[row] / length, 1e-6); // third column: minus the direction
            for (int column = 0; column < 3; ++column) {
                EXPECT_NEAR(m[row * 4 + column], m[column * 4 + row], 1e-6);
                // Column `row` dotted with column `column`, summed down the three rows k.
                float dot = 0; // columns orthonormal
                for (int k = 0; k < 3; ++k)
                    dot += m[k * 4 + row] * m[k * 4 + column];
                EXPECT_NEAR(dot, row == column ? 1.0f : 0.0f, 1e-6);
            }
        }
    }
}

// One file holds a group, a textured mesh, an untextured mesh at the top level, a directional
// light and a move channel, and every piece is checked after a full read.
TEST(CobFileWriter, WhatItWritesReadsBack)
{
    CobFileWriter cob;
    const int32_t root = cob.addGroup(0, "root");
    CobFileWriter::Mesh mesh;
    mesh.positions = {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0};
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    // A single four-corner face that pairs position k with texture coordinate k.
    mesh.faces.push_back({{{0, 0}, {1, 1}, {2, 2}, {3, 3}}});
    mesh.texture = "wall.tga";
    const int32_t quad = cob.addMesh(root, "quad", mesh);
    mesh.texture.clear();
    cob.addMesh(0, "hidden", mesh);
    const float up[3] = {0, 0, 1};
    // The red 0.5 is expected back as 127 from the reader, not 128.
    cob.addDirectionalLight(root, "sun", up, 0.5f, 0.25f, 0.125f);
    cob.addMoveChannel(quad, {{0, 0, 0, 0}, {30, 1, 2, 3}});
    const std::vector<uint8_t>& bytes = cob.finish();
    // Asking again must return the same vector, so a second finish() cannot append another END
    // chunk.
    EXPECT_EQ(&cob.finish(), &bytes); // one END only

    // Prepares the settings and program folders and builds the asset tree before the reader runs,
    // so the read happens in the same set-up as the other graphics tests.
    gfxtest::programDirectory();
    LogCapture log;
    ParseCob reader;
    reader.readAll(bytes.data(), bytes.size(), nullptr);
    EXPECT_FALSE(log.contains("Amount read")) << log.text();
    EXPECT_FALSE(log.contains("help!")) << log.text();
    EXPECT_TRUE(reader.isStandardHeader());
    ASSERT_EQ(reader.groups().size(), 1u);
    EXPECT_EQ(reader.groups()[0].id, 1);
    ASSERT_EQ(reader.meshes().size(), 2u);
    const CobMesh& read = reader.meshes()[0];
    EXPECT_EQ(read.parent, root);
    ASSERT_EQ(read.faces.size(), 1u);
    // Drawing order as written: corner k lies at written position k.
    ASSERT_EQ(read.faces[0].corners.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const math::Point& p = read.positions[read.faces[0].corners[static_cast<std::size_t>(k)]];
        EXPECT_EQ(p.x, mesh.positions[static_cast<std::size_t>(3 * k)]);
        EXPECT_EQ(p.y, mesh.positions[static_cast<std::size_t>(3 * k + 1)]);
    }
    // One material per mesh, in mesh order. The quad's material carries number 0 and names the
    // quad as its parent.
    ASSERT_EQ(reader.materials().size(), 2u);
    EXPECT_EQ(reader.materials()[0].parent, quad);
    EXPECT_EQ(reader.materials()[0].number, 0);
    EXPECT_TRUE(reader.materials()[0].material.hasTexture);
    EXPECT_EQ(reader.materials()[0].material.textureName, "wall.tga");
    EXPECT_FALSE(reader.materials()[1].material.hasTexture);
    ASSERT_EQ(reader.lights().size(), 1u);
    EXPECT_EQ(reader.lights()[0].kind, 0);
    EXPECT_EQ(reader.lights()[0].colour.getRed(), 127);
    ASSERT_EQ(reader.channelKeys().count(quad), 1u);
    const std::vector<CobKey>& keys = reader.channelKeys().at(quad);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].frame, 30);
    // A move key's values are x, y, z after the frame, so values[2] is the written 3.
    EXPECT_EQ(keys[1].values[2], 3.0f);
}

} // namespace
