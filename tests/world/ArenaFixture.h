#pragma once
// An arena fixture written into the world tests' program directory: rooms CA (x 0..10)
// and HY (x 10..20) with "shadow", "boundary" and "special" parts, the portal model with
// the quad P_CA_HY_1 standing at x = 10 (and variants: a ring of three portals, the hall's
// one-sided door to KN), the door model with its keyed groups and animation file, and the
// scenario classes that select them. Written into the world tests' program directory unless
// a test names another; room parts are untextured (never drawn on a real GL) unless a test
// names a texture.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KeptFolders.h"
#include "../graphics/CobWriter.h"
#include "WorldTestSupport.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "vm/Opcode.h"
#include "world/Arena.h"
#include "world/World.h"

namespace arenatest {

inline CobWriter::Mesh rect(float x0, float y0, float x1, float y1, float z = 0.0f)
{
    CobWriter::Mesh m;
    m.positions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.faces.push_back(CobWriter::Face{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 0});
    return m;
}

// A quad standing upright in the plane x = `x`, spanning y 0..10 and z 0..5.
inline CobWriter::Mesh wall(float x)
{
    CobWriter::Mesh m;
    m.positions = {x, 0, 0, x, 10, 0, x, 10, 5, x, 0, 5};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.faces.push_back(CobWriter::Face{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 0});
    return m;
}

class ModelFile {
public:
    // Parts with this texture; none: parts that are never drawn.
    explicit ModelFile(std::string texture = {}) : mTexture(std::move(texture)) {}
    void group(int32_t parent, const std::string& name, int32_t* id = nullptr)
    {
        mWriter.group(++mNext, parent, name);
        if (id != nullptr)
            *id = mNext;
    }
    void mesh(int32_t parent, const std::string& name, const CobWriter::Mesh& mesh)
    {
        const int32_t id = ++mNext;
        mWriter.mesh(id, parent, name, mesh);
        CobWriter::Mat plain;
        plain.texture = mTexture;
        mWriter.material(++mNext, id, 0, plain);
    }
    // A "Move" channel on the node `parent`: keys of (frame, x, y, z).
    void moveKeys(int32_t parent, const std::vector<std::vector<float>>& keys)
    {
        std::vector<std::vector<float>> records;
        for (const std::vector<float>& k : keys)
            records.push_back({k[0], 0, 0, 0, 0, k[1], k[2], k[3]});
        mWriter.channel(parent, "Global", "Move", records);
    }
    void write(const std::string& gamePath, const std::string& directory = worldtest::programDirectory())
    {
        mWriter.end();
        const std::vector<uint8_t>& bytes = mWriter.bytes();
        assettest::writeFile(directory + "/" + gamePath, std::string(bytes.begin(), bytes.end()), 100);
    }

private:
    std::string mTexture;
    CobWriter mWriter;
    int32_t mNext = 0;
};

inline void writeRoom(const std::string& gamePath, const std::string& code, float x0, bool special,
                      const std::string& directory = worldtest::programDirectory(), const std::string& texture = {})
{
    ModelFile f(texture);
    int32_t root = 0, shadow = 0, boundary = 0, specials = 0;
    f.group(0, code, &root);
    f.mesh(root, "floor", rect(x0, 0, x0 + 10, 10));
    f.group(root, "shadow", &shadow);
    f.mesh(shadow, "outline", rect(x0, 0, x0 + 10, 10));
    f.group(root, "boundary", &boundary);
    f.mesh(boundary, "walls", rect(x0, 0, x0 + 10, 10));
    if (special) {
        f.group(root, "special", &specials);
        f.mesh(specials, "spawn", rect(x0 + 2, 2, x0 + 3, 3));
    }
    // A part named like a special point outside the "special" group is not one.
    f.mesh(root, "exit", rect(x0 + 5, 5, x0 + 6, 6));
    f.write(gamePath, directory);
}

// Rooms, portals and doors; written once, into the directory, the rooms' parts with the
// texture.
inline void writeArenaModels(const std::string& directory = worldtest::programDirectory(),
                             const std::string& texture = {})
{
    static bool written = false;
    if (written)
        return;
    written = true;
    writeRoom("models/ca.cob", "CA", 0.0f, false, directory, texture);
    writeRoom("models/hy.cob", "HY", 10.0f, true, directory, texture);
    writeRoom("models/kn.cob", "KN", 20.0f, false, directory, texture);

    ModelFile portals;
    int32_t root = 0;
    portals.group(0, "portals", &root);
    portals.mesh(root, "P_CA_HY_1", wall(10.0f));
    portals.mesh(root, "P_CA_QQ_1", wall(0.0f));
    portals.mesh(root, "P_CA_HY", wall(0.0f));
    portals.write("models/portals.cob", directory);

    ModelFile doors;
    doors.group(0, "doors", &root);
    int32_t g = 0;
    for (const char* name : {"P_CA_HY_1", "R_CA_QQ_1", "T_CA_HY_1", "P_CA_HY_", "P_QQ_ZZ_1"}) {
        doors.group(root, name, &g);
        doors.mesh(g, std::string("leaf_") + name, wall(10.0f));
        // The door between CA and HY slides aside and back.
        if (std::string(name) == "P_CA_HY_1")
            doors.moveKeys(g, {{0, 0, 0, 0}, {10, 0, 10, 0}, {20, 0, 0, 0}});
    }
    doors.write("models/doors.cob", directory);
    assettest::writeFile(directory + "/models/doors.anim",
                         "openDoor startFrame = 0 endFrame = 10\ncloseDoor startFrame = 10 endFrame = 20\n", 100);

    ModelFile notDoors;
    notDoors.group(0, "gates", &root);
    notDoors.mesh(root, "P_CA_HY_1", wall(10.0f));
    notDoors.write("models/gates.cob", directory);

    // Three portals closing a ring CA - HY - KN - CA, seen one behind the other from CA.
    ModelFile ring;
    ring.group(0, "portals", &root);
    ring.mesh(root, "P_CA_HY_1", wall(10.0f));
    ring.mesh(root, "P_HY_KN_2", wall(20.0f));
    ring.mesh(root, "P_KN_CA_1", wall(30.0f));
    ring.write("models/ring.cob", directory);

    // The hall's door to KN, whose front faces away from the hall (towards +x).
    ModelFile hall;
    hall.group(0, "portals", &root);
    hall.mesh(root, "P_CA_HY_1", wall(10.0f));
    CobWriter::Mesh away = wall(20.0f);
    std::reverse(away.faces[0].corners.begin() + 1, away.faces[0].corners.end());
    hall.mesh(root, "P_HY_KN_1", away);
    hall.write("models/hall.cob", directory);

    ModelFile track;
    track.group(0, "track", &root);
    track.mesh(root, "lane", rect(12, 2, 14, 4));
    track.write("models/track_hy.cob", directory);
    ModelFile outside;
    outside.group(0, "track", &root);
    outside.mesh(root, "lane", rect(40, 40, 42, 42));
    outside.write("models/outside.cob", directory);
    outside.write("models/moob_big_track1_out_hall.cob", directory);
    testsupport::keepFolder(directory); // each test starts from what was written
}

// A scenario class answering the named string methods (and, when `limits`, a point limit
// of 1 and a weight limit of 0).
inline void writeScenario(const std::string& gamePath, const std::string& className,
                          const std::vector<std::pair<std::string, std::string>>& strings, bool limits,
                          const std::string& directory = worldtest::programDirectory())
{
    using namespace op;
    const vmtest::TypePair kString{VMSTRING, 0};
    const vmtest::TypePair kInt{VMINT, 0};
    const uint16_t count = static_cast<uint16_t>(strings.size() + (limits ? 2 : 0));
    vmtest::ClassFileBuilder file;
    file.defineClass(1, className, 0, {0, 0}, {0, count});
    std::vector<std::pair<uint16_t, std::string>> constants;
    std::vector<uint8_t> code;
    uint16_t index = 0;
    for (const auto& [method, value] : strings) {
        file.method(index, method, static_cast<uint16_t>(code.size()), kString);
        constants.emplace_back(index, value);
        code.insert(code.end(), {SETFRAME, LDSC1, static_cast<uint8_t>(index), RETURN});
        ++index;
    }
    if (limits) {
        file.method(index++, "getPointLimit", static_cast<uint16_t>(code.size()), kInt);
        code.insert(code.end(), {SETFRAME, LDICONST_1, RETURN});
        file.method(index++, "getWeightLimit", static_cast<uint16_t>(code.size()), kInt);
        code.insert(code.end(), {SETFRAME, LDICONST_0, RETURN});
    }
    file.strings(constants).code(code);
    file.writeTo(directory + "/" + gamePath);
}

// An arena whose room codes come from the test's table and whose limits are recorded.
class TestArena : public Arena {
public:
    std::map<std::string, std::string> codes{{"CA", "models/ca.cob"}, {"HY", "models/hy.cob"}, {"KN", "models/kn.cob"}};
    std::vector<std::string> skyBoxes;
    int32_t points = -1;
    int32_t weight = -1;

protected:
    std::string scenarioSystemClass() const override { return ""; }
    std::string roomModelName(const std::string& code) const override
    {
        auto found = codes.find(code);
        return found == codes.end() ? "models/none.cob" : found->second;
    }
    void loadSkyBox(const std::string& model) override { skyBoxes.push_back(model); }
    void setLimits(int32_t p, int32_t w) override
    {
        points = p;
        weight = w;
    }
};

// Arena tests that look through the World's camera on the recording GL table: "freezeCam"
// off and no camera room known at the start; the World goes at the end.
class ArenaViewTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        writeArenaModels();
        GameVariables::setBool("freezeCam", false);
        Arena::setLastCameraRoom(-1);
    }
    void TearDown() override
    {
        GameVariables::setBool("freezeCam", false);
        mArena.reset();
        World::Free();
        WorldTest::TearDown();
    }

    // A new arena with the rooms of the codes, in order.
    TestArena& rooms(std::initializer_list<const char*> codes)
    {
        mArena = std::make_unique<TestArena>();
        for (const char* code : codes)
            mArena->loadRoom(mArena->codes[code], code);
        return *mArena;
    }
    static void look(const math::Point& eye, const math::Vector& forward)
    {
        World::getInstance()->getCamera().frame = CoordFrame(eye, forward, math::Vector(0, 0, 1));
    }

    RecordingGL mGL;
    std::unique_ptr<TestArena> mArena;
};

} // namespace arenatest
