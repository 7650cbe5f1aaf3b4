#pragma once
// Reader of model files in the binary little-endian Caligari object format, version
// V00.01 (".cob"). All chunks are read into flat records first (groups, meshes, lights,
// materials, animation keys by object ID, physics values); the loader then joins them into
// a structure by their chunk and parent IDs.
//
// Sections: records read from the chunks; the reader with its primitives and chunk readers
// (ParseCobRead.cpp, ParseCobChunks.cpp); the loader (ParseCobLoad.cpp).

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graphics/CobFormat.h"
#include "graphics/Material.h"
#include "graphics/Structure.h"
#include "util/Color.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "util/math/Vector.h"

class PhysicsData;

// A broken file: the message names what was wrong; the load fails with it.
class CobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CobIds {
    int32_t id = 0;
    int32_t parent = 0;
};

struct CobGroup : CobIds {
    std::string name;
    CoordFrame axes;
};

struct CobMaterial : CobIds {
    Material material;
    uint16_t number = 0;
};

// One face: merged vertex indices in drawing order (the file's order reversed).
struct CobFace {
    std::vector<uint32_t> corners;
};

struct CobMesh : CobIds {
    std::string name;
    CoordFrame axes;
    std::vector<math::Point> positions; // merged, moved by the position matrix
    std::vector<float> texCoords;       // merged, two per vertex
    std::vector<CobFace> faces;         // in file order
    uint16_t materialIndex = 0;         // of the last face
};

struct CobLight : CobIds {
    std::string name;
    CoordFrame axes;
    Matrix4 matrix;
    int kind = 0;
    Color colour;
    float spot[2] = {0.0f, 0.0f};
    int falloff = 0;
};

// One key of an animation channel.
struct CobKey {
    enum Kind { Position, Rotation, Scale, Colour };
    Kind kind = Position;
    int frame = 0;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, z (Rotation: quaternion x, y, z, w)
    Color colour;
};

class ParseCob {
public:
    static constexpr std::size_t HEADER_SIZE = cob::HEADER_SIZE;
    static constexpr const char* STANDARD_HEADER = cob::STANDARD_HEADER;
    static constexpr const char* VARIANT_HEADER = cob::VARIANT_HEADER;
    // Groups nested deeper are left out (logged): each level is a call and a copy of the
    // finished subtree, and no model of the game nests more than a few.
    static constexpr std::size_t MAX_GROUP_DEPTH = 64;

    ParseCob() = default;

    // Opens, reads and builds: false (logged, structure emptied) for a missing file, a
    // refused header or a broken file.
    bool load(const std::string& fileName, graphics::Structure& structure, PhysicsData* physicsData);

    // Reads the header and every chunk up to "END " from memory into the records. Throws
    // CobError for a refused header ("header") or a broken file.
    void readAll(const uint8_t* data, std::size_t size, PhysicsData* physicsData);

    // The animation file of a model file: lower-cased, ".cob" replaced by ".anim" (a name
    // with another ending is logged and its last four characters replaced all the same).
    static std::string animationFileName(const std::string& fileName);

    // After readAll: makes the nodes and joins them into the structure (which starts
    // empty); false, logged, when a mesh has no material.
    bool buildStructure(const std::string& fileName, graphics::Structure& structure);

    bool isStandardHeader() const { return mStandardHeader; }
    const std::vector<CobGroup>& groups() const { return mGroups; }
    const std::vector<CobMesh>& meshes() const { return mMeshes; }
    const std::vector<CobLight>& lights() const { return mLights; }
    const std::vector<CobMaterial>& materials() const { return mMaterials; }
    const std::map<int32_t, std::vector<CobKey>>& channelKeys() const { return mKeys; }
    // The type of the chunk being read (for messages).
    const std::string& currentChunk() const { return mChunkType; }

    // Primitive reads; each adds the bytes it consumed to `count`.
    uint8_t readChar(int32_t& count);
    uint16_t readInt(int32_t& count);
    int32_t readLong(int32_t& count);
    float readFloat(int32_t& count);
    void readChars(uint8_t* buffer, std::size_t n, int32_t& count);
    std::string readString(int32_t& count);
    std::string readName(int32_t& count);
    CoordFrame readLocalAxes(int32_t& count);
    Matrix4 readPosition(int32_t& count);

private:
    struct ChunkHeader {
        int32_t id;
        int32_t parent;
        int32_t size;
    };
    ChunkHeader readChunkHeader(int32_t& count);
    void readGROU();
    void readMAT1();
    void readPOLH(PhysicsData* physicsData);
    void readLGHT();
    void readCHAN();
    void readPHAN(PhysicsData* physicsData);
    void skipChunk();
    void skipTo(int32_t& count, int32_t size);
    void need(std::size_t bytes, const char* what);
    void addAttachPointSet(const CobMesh& mesh, PhysicsData& physicsData);

    // Joining the records (ParseCobLoad.cpp).
    void buildNodes();
    void attachAnimations(const std::string& fileName);
    bool assignMaterials(const std::string& fileName);
    void buildHierarchy(graphics::Structure& structure);
    void attachChildren(int32_t id, graphics::Structure& structure);
    template <class Node>
    void addToID(const Node& node, int32_t id, graphics::Structure& structure);

    const uint8_t* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mPos = 0;
    bool mStandardHeader = true;
    std::string mChunkType;
    std::vector<CobGroup> mGroups;
    std::vector<CobMesh> mMeshes;
    std::vector<CobLight> mLights;
    std::vector<CobMaterial> mMaterials;
    std::map<int32_t, std::vector<CobKey>> mKeys;
    // The nodes made from the records, parallel to them.
    std::vector<graphics::Group> mBuiltGroups;
    std::vector<graphics::Model> mBuiltModels;
    std::vector<LightHandle> mBuiltLights;
    std::vector<int32_t> mAttaching; // IDs whose children are being attached
    bool mTooDeep = false;           // a group lay deeper than MAX_GROUP_DEPTH (logged once)
};
