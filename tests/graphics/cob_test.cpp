// The model-file chunk reader on fixtures written by CobWriter.
#include <gtest/gtest.h>

#include "CobWriter.h"
#include "LogCapture.h"
#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "util/ErrorLog.h"

namespace {

// Reads the whole buffer in one call. The physics record is optional, and any CobError thrown by
// readAll reaches the caller.
ParseCob readBytes(const std::vector<uint8_t>& bytes, PhysicsData* physics = nullptr)
{
    ParseCob cob;
    cob.readAll(bytes.data(), bytes.size(), physics);
    return cob;
}

// Returns the CobError message, or an empty string when the read succeeds. Exceptions of other
// types are not caught.
std::string failure(const std::vector<uint8_t>& bytes)
{
    try {
        readBytes(bytes);
    } catch (const CobError& e) {
        return e.what();
    }
    return "";
}

// Index 3 of the mesh matrix moves x by 10, and the reader bakes it into the positions, so file x
// 0 and 1 read back as 10 and 11.
TEST(CobReader, TexturedQuadReversesCornersAndBakesPosition)
{
    CobWriter w;
    CobWriter::Mesh quad = CobWriter::quad();
    quad.matrix[3] = 10.0f; // translate x by 10
    w.mesh(2, 0, "Quad", quad);
    w.material(3, 2, 0, {});
    w.end();
    ParseCob cob = readBytes(w.bytes());
    ASSERT_EQ(cob.meshes().size(), 1u);
    const CobMesh& m = cob.meshes()[0];
    EXPECT_EQ(m.name, "Quad");
    EXPECT_EQ(m.id, 2);
    ASSERT_EQ(m.positions.size(), 4u);
    ASSERT_EQ(m.faces.size(), 1u);
    // File order (0,0,0) (1,0,0) (1,1,0) (0,1,0) is stored reversed.
    const auto& c = m.faces[0].corners;
    // c[0] is the file's last corner (0,1,0), moved to (10,1). c[3] is the first corner (0,0,0),
    // moved to (10,0).
    EXPECT_EQ(m.positions[c[0]].x, 10.0f);
    EXPECT_EQ(m.positions[c[0]].y, 1.0f);
    EXPECT_EQ(m.positions[c[3]].x, 10.0f);
    EXPECT_EQ(m.positions[c[3]].y, 0.0f);
    // c[1] is the file's third corner (1,1,0), with texture pair (1,1).
    EXPECT_EQ(m.positions[c[1]].x, 11.0f);
    EXPECT_EQ(m.texCoords[2 * c[1]], 1.0f);
    EXPECT_EQ(m.texCoords[2 * c[1] + 1], 1.0f);

    // A default-constructed material record yields these defaults: tex.tga, opaque white, shading
    // 'p', a 30-degree autofacet angle and 0.2 specular.
    ASSERT_EQ(cob.materials().size(), 1u);
    const Material& mat = cob.materials()[0].material;
    EXPECT_TRUE(mat.hasTexture);
    EXPECT_TRUE(mat.mapFlag);
    EXPECT_EQ(mat.textureName, "tex.tga");
    EXPECT_EQ(mat.colour, Color(255, 255, 255, 255));
    EXPECT_EQ(mat.shadingType, 'p');
    EXPECT_EQ(mat.autofacetAngle, 30.0f);
    EXPECT_FLOAT_EQ(mat.specular, 0.2f);
}

// Each face corner pairs a position with its own texture index f * 4 + k. The 6 x 4 corners form
// 24 distinct pairs, so the reader makes 24 vertices, not 8.
TEST(CobReader, CubeCornersMergeByVertexAndTexturePair)
{
    CobWriter::Mesh cube;
    for (int i = 0; i < 8; ++i)
        cube.positions.insert(cube.positions.end(), {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    for (int i = 0; i < 24; ++i)
        cube.uvs.insert(cube.uvs.end(), {float(i) / 24, 0.5f});
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int f = 0; f < 6; ++f) {
        CobWriter::Face face;
        for (int k = 0; k < 4; ++k)
            face.corners.push_back({sides[f][k], f * 4 + k});
        cube.faces.push_back(face);
    }
    // A second use of one (v, t) pair reuses its merged vertex.
    cube.faces.push_back(CobWriter::Face{{{0, 0}, {1, 1}, {3, 2}}, 0, 0});
    CobWriter w;
    w.mesh(1, 0, "Cube", cube);
    w.end();
    ParseCob cob = readBytes(w.bytes());
    EXPECT_EQ(cob.meshes()[0].positions.size(), 24u);
    EXPECT_EQ(cob.meshes()[0].faces.size(), 7u);
}

TEST(CobReader, ChunkTypesInAnyCaseAndUnknownChunksSkipped)
{
    CobWriter w;
    // A chunk type the reader does not handle, with id 9, parent 0 and five payload bytes, which
    // must be skipped by its size.
    w.chunk("UNIT", 9, 0, {1, 2, 3, 4, 5});
    w.group(1, 0, "Body");
    // The mesh chunk type is written in lower case, and the material below carries its own name.
    w.mesh(2, 1, "A", CobWriter::quad(), "polh");
    w.material(3, 2, 0, {}, "Mat1");
    w.end();
    w.raw().insert(w.raw().end(), {'j', 'u', 'n', 'k'}); // after "END ": never read
    ParseCob cob = readBytes(w.bytes());
    ASSERT_EQ(cob.groups().size(), 1u);
    EXPECT_EQ(cob.groups()[0].name, "Body");
    EXPECT_EQ(cob.meshes().size(), 1u);
    EXPECT_EQ(cob.materials().size(), 1u);
}

// Material records follow an unrecognised "x:" tag. U and V offsets are read back with their signs
// flipped: 0.25 becomes -0.25 and -0.5 becomes 0.5.
TEST(CobReader, MaterialRecordsAfterAnUnknownTagAndNegatedOffsets)
{
    CobWriter::Mat mat;
    mat.before = {'x', ':'};
    mat.rgba[0] = 0.5f;
    mat.offset[0] = 0.25f;
    mat.offset[1] = -0.5f;
    mat.repeat[0] = 2.0f;
    CobWriter w;
    w.material(3, 2, 7, mat);
    CobWriter::Mat plain;
    plain.texture.clear();
    // The same parent 2 with material number 8 and no texture, read as a second, untextured entry.
    w.material(4, 2, 8, plain);
    w.end();
    ParseCob cob = readBytes(w.bytes());
    ASSERT_EQ(cob.materials().size(), 2u);
    const Material& m = cob.materials()[0].material;
    EXPECT_EQ(cob.materials()[0].number, 7);
    EXPECT_TRUE(m.hasTexture);
    EXPECT_EQ(m.textureName, "tex.tga");
    EXPECT_EQ(m.colour.getRed(), 127);
    EXPECT_EQ(m.offsetU, -0.25f);
    EXPECT_EQ(m.offsetV, 0.5f);
    EXPECT_EQ(m.repeatU, 2.0f);
    EXPECT_FALSE(cob.materials()[1].material.hasTexture);
}

// Keys of all channels of one owner id are gathered in one list in file order, and each channel
// type fills its own fields.
TEST(CobReader, ChannelKeysByType)
{
    CobWriter w;
    // After frame 4 and a zero come r, g, b, a. The red 1.5 is limited to 255 and 0.5 gives 127,
    // so the colour is (255, 127, 0, 255).
    w.channel(5, "Global", "Color", {{4, 0, 1.5f, 0.5f, 0.0f, 1.0f}});
    // Only three colour values are given, and the alpha still reads back as 255.
    w.channel(5, "Global", "LightColor", {{6, 0, 0.0f, 1.0f, 0.0f}});
    std::vector<float> scale(17, 0.0f);
    scale[5] = 2;
    scale[10] = 3;
    scale[15] = 4;
    // Of the 17 floats, those at positions 5, 10 and 15 become values[0], values[1] and values[2].
    // The second key's values[1] is therefore 3.
    w.channel(6, "Global", "Scale", {scale, scale});
    // The 0.5 at position 5 is stored last, as w, and the following 0.1, 0.2, 0.3 become
    // values[0..2].
    w.channel(6, "Global", "Rotate", {{8, 0, 0, 0, 0, 0.5f, 0.1f, 0.2f, 0.3f}});
    // The channel name "Other" only logs a line and its keys are still kept. The frame -3 key is
    // refused with "bad frame", and the frame 10 key becomes the fourth key of owner 6.
    w.channel(6, "Other", "Move", {{-3, 0, 0, 0, 0, 1, 2, 3}, {10, 0, 0, 0, 0, 1, 2, 3}});
    // An unsupported type is skipped whole with a log line and adds no key.
    w.channel(6, "Global", "Morph", {{1, 2, 3}});
    w.end();
    ErrorLog::setFilter("ewi");
    LogCapture log;
    ParseCob cob = readBytes(w.bytes());
    const auto& keys5 = cob.channelKeys().at(5);
    ASSERT_EQ(keys5.size(), 2u);
    EXPECT_EQ(keys5[0].frame, 4);
    EXPECT_EQ(keys5[0].colour, Color(255, 127, 0, 255));
    EXPECT_EQ(keys5[1].colour, Color(0, 255, 0, 255));

    const auto& keys6 = cob.channelKeys().at(6);
    ASSERT_EQ(keys6.size(), 4u); // two scales, one rotation, one move (the negative frame refused)
    EXPECT_EQ(keys6[0].kind, CobKey::Scale);
    EXPECT_EQ(keys6[1].values[1], 3.0f);
    EXPECT_EQ(keys6[2].kind, CobKey::Rotation);
    EXPECT_EQ(keys6[2].values[3], 0.5f); // w
    EXPECT_EQ(keys6[2].values[0], 0.1f);
    EXPECT_EQ(keys6[3].frame, 10);
    EXPECT_EQ(keys6[3].values[2], 3.0f);
    EXPECT_TRUE(log.contains("ParseCob::readCHAN(): CHAN chunk name was 'Other', not 'Global'"));
    EXPECT_TRUE(log.contains("Skipping channel (type 'Morph' is unsupported)"));
    EXPECT_TRUE(log.contains("bad frame"));
    EXPECT_FALSE(log.contains("help!"));
}

// The size field is checked both by value and by reading the group chunk that follows, which only
// parses if the scale chunk's bytes were consumed exactly.
TEST(CobReader, ScaleChannelConsumesItsBytes)
{
    // 4 bytes of short fields + 2 keys x 17 floats after the two strings: a chunk that
    // claims exactly that is read without a size complaint, and the next chunk follows.
    CobWriter w;
    std::vector<float> scale(17, 1.0f);
    w.channel(6, "Global", "Scale", {scale, scale});
    w.group(1, 0, "After");
    w.end();
    const auto& bytes = w.bytes();
    // The low two bytes of the first chunk's size field, which this test reads 16 bytes into the
    // chunk after a 32-byte file header.
    uint32_t size = bytes[32 + 16] | (bytes[32 + 17] << 8);
    // 2 + 6 and 2 + 5 match the two strings with two-byte length prefixes. Then come 4 bytes of
    // shorts and 136 bytes of keys, 155 in all.
    EXPECT_EQ(size, 2u + 6 + 2 + 5 + 4 + 2 * 17 * 4);
    LogCapture log;
    ParseCob cob = readBytes(bytes);
    EXPECT_EQ(cob.groups().size(), 1u);
    EXPECT_FALSE(log.contains("help!"));
}

// The 21 floats are numbered 0..20, so each field read back shows which float it came from: the
// reference point y is float 1 and the acceleration is floats 12 to 14.
TEST(CobReader, PhysicsChunkFillsTheRecord)
{
    std::vector<float> v(21);
    for (int i = 0; i < 21; ++i)
        v[static_cast<std::size_t>(i)] = float(i);
    CobWriter w;
    // Mass 2.5, initial motion (3, 4, 5), with flags 0x08 and 0x20 set.
    w.physics(v, {2.5f, 3, 4, 5}, 0x08 | 0x20);
    // A mesh named "ap" is read into an attach-point set. The unit quad gives width 1 and centre x
    // 0.5, and its z of 0.5 sets the centre z.
    CobWriter::Mesh ap = CobWriter::quad();
    ap.matrix[11] = 0.5f; // z 0.5
    w.mesh(7, 0, "ap", ap);
    w.end();
    PhysicsData physics;
    ErrorLog::setFilter("ewi");
    LogCapture log;
    readBytes(w.bytes(), &physics);
    EXPECT_EQ(physics.getReferencePoint().y, 1.0f);
    EXPECT_EQ(physics.getMass(), 2.5f);
    EXPECT_EQ(physics.getScalar4(), 5.0f);
    EXPECT_EQ(physics.getInitialMotion().x, 3.0f);
    EXPECT_EQ(physics.getAcceleration().z, 14.0f);
    EXPECT_EQ(physics.getInitialRotation().x, 0.0f); // flag 0x10 not set
    EXPECT_TRUE(log.contains("Read initial motion from physics chunk: 3.000000, 4.000000, 5.000000"));
    EXPECT_TRUE(log.contains("Read acceleration from physics chunk: 12.000000, 13.000000, 14.000000"));
    ASSERT_EQ(physics.getAPGridList().getNumGrids(), 1);
    AttachPointSet set = physics.getAPGridList().getFirstAttachPointSet();
    EXPECT_EQ(set.getXWidth(), 1.0f);
    EXPECT_EQ(set.getCenter().x, 0.5f);
    EXPECT_EQ(set.getCenter().z, 0.5f);

    // Broken attach-point meshes: a zero width is an error line and the set is kept; a
    // patch of more than a million cells (a grid walk without end) is refused.
    CobWriter::Mesh thin = CobWriter::quad();
    // Every x is 0, so the patch has no width along x.
    thin.positions = {0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1};
    CobWriter::Mesh wide = CobWriter::quad();
    // Scaling both axes by a million gives a 1e6 x 1e6 patch, about 1e12 cells, far above the
    // million-cell bound.
    wide.matrix[0] = wide.matrix[5] = 1e6f;
    struct Case {
        CobWriter::Mesh mesh;
        const char* line;
        int grids;
    } cases[] = {{thin, "AttachPointSet::setXWidth(0): width is not above 0", 1},
                 {wide, "attach-point mesh of 1e+06 x 1e+06 ignored", 0}};
    for (const Case& c : cases) {
        CobWriter broken;
        broken.mesh(8, 0, "Ap", c.mesh);
        broken.end();
        PhysicsData data;
        LogCapture caseLog;
        readBytes(broken.bytes(), &data);
        EXPECT_TRUE(caseLog.contains(c.line)) << c.line;
        EXPECT_EQ(data.getAPGridList().getNumGrids(), c.grids) << c.line;
    }

    // Without a record the physics chunk is skipped and "AP" meshes add nothing.
    ParseCob plain = readBytes(w.bytes());
    EXPECT_EQ(plain.meshes().size(), 1u);
}

// A fresh record has mass 1 and no initial motion. A mass of 0 is logged as a failed "newMass > 0"
// check but is still stored.
TEST(CobReader, PhysicsDataDefaultsAndBadMass)
{
    PhysicsData physics;
    EXPECT_EQ(physics.getMass(), 1.0f);
    EXPECT_EQ(physics.getInitialMotion().lengthSquared(), 0.0f);
    LogCapture log;
    physics.setMass(0.0f);
    EXPECT_EQ(physics.getMass(), 0.0f);
    EXPECT_TRUE(log.contains("newMass > 0"));
}

TEST(CobReader, VariantHeaderNeedsTheLightTag)
{
    // The writer's other header form. The reader reports it as non-standard and still reads the
    // mesh chunk that follows.
    CobWriter w(true);
    w.mesh(1, 0, "A", CobWriter::quad());
    w.end();
    ParseCob cob = readBytes(w.bytes());
    EXPECT_FALSE(cob.isStandardHeader());
    EXPECT_EQ(cob.meshes().size(), 1u);
}

// The light kind is read back one lower here: 2 becomes 1 and 1 becomes 0. Colour values are
// limited as in channels, so 1.5, 0.5, -1 becomes (255, 127, 0).
TEST(CobReader, LightChunk)
{
    CobWriter w;
    w.light(4, 0, "Lamp", 2, 1.5f, 0.5f, -1.0f, 1);
    w.light(5, 0, "Sun", 1, 1, 1, 1, 0);
    w.end();
    ParseCob cob = readBytes(w.bytes());
    ASSERT_EQ(cob.lights().size(), 2u);
    const CobLight& lamp = cob.lights()[0];
    EXPECT_EQ(lamp.name, "Lamp");
    EXPECT_EQ(lamp.kind, 1);
    EXPECT_EQ(lamp.colour, Color(255, 127, 0, 255));
    EXPECT_EQ(lamp.spot[0], 20.0f);
    EXPECT_EQ(lamp.spot[1], 10.0f);
    EXPECT_EQ(lamp.falloff, 1);
    EXPECT_EQ(lamp.matrix.getTranslation().y, 6.0f);
    EXPECT_EQ(cob.lights()[1].kind, 0);
}

TEST(CobReader, BrokenFilesFailWithTheirMessage)
{
    CobWriter headerOnly;
    // Without an END chunk, the reader runs out of bytes while reading the next chunk type.
    EXPECT_EQ(failure(headerOnly.bytes()), "ParseCob::readChar: premature end of file!");

    std::vector<uint8_t> text(headerOnly.bytes());
    // Byte 15 of the header selects the binary or ASCII form, and the ASCII form is refused with
    // "header".
    text[15] = 'A'; // ASCII form
    EXPECT_EQ(failure(text), "header");

    CobWriter hole;
    CobWriter::Mesh m = CobWriter::quad();
    // The face flag 0x08 marks a hole, and a mesh with one is refused.
    m.faces[0].flags = 0x08;
    hole.mesh(1, 0, "A", m);
    hole.end();
    EXPECT_EQ(failure(hole.bytes()), "ParseCob::readPOLH(): Cannot load object because it has a Hole in it");

    struct Case {
        int32_t v, t;
        const char* text;
    } cases[] = {{4, 0, "vertex index 4"}, {-1, 0, "vertex index -1"}, {0, 4, "texture index 4"}};
    for (const Case& c : cases) {
        CobWriter bad;
        CobWriter::Mesh mesh = CobWriter::quad();
        mesh.faces[0].corners[1] = {c.v, c.t};
        bad.mesh(1, 0, "A", mesh);
        bad.end();
        EXPECT_NE(failure(bad.bytes()).find(c.text), std::string::npos) << c.text;
    }

    CobWriter cut;
    cut.mesh(1, 0, "A", CobWriter::quad());
    // Cutting the last three bytes stops the reader partway through a four-byte value.
    std::vector<uint8_t> truncated(cut.bytes().begin(), cut.bytes().end() - 3);
    EXPECT_EQ(failure(truncated), "ParseCob::readLong: premature end of file!");

    CobWriter huge;
    huge.chunk("POLH", 1, 0, {0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}); // name, then 2^31 - 1 ... ends early
    EXPECT_FALSE(failure(huge.bytes()).empty());
}

} // namespace
