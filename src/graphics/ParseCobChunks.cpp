// The chunk readers of the model-file reader: what each chunk type leaves in the records.

#include <cmath>
#include <cstring>

#include "graphics/ParseCob.h"
#include "graphics/PhysicsData.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

int materialTextureIndex(const std::string& textureName);

namespace {

// A colour channel in 0 .. 1 as a byte: (int)(v * 255), low 8 bits kept.
int colourByte(float value)
{
    // Together with the range test, NaN and values too large for int give 0 instead of an
    // undefined conversion. For example, 0.5 scales to 127.5 and truncates to 127.
    float scaled = value * 255.0f;
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    return static_cast<int>(scaled) & 0xff;
}

float clamp01(float value)
{
    // Written as a negated comparison so that NaN, like any value at or below zero, gives 0.
    if (!(value > 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// A key frame read as a float; negative or unrepresentable frames are refused.
bool keyFrame(float value, int& frame)
{
    // NaN fails both comparisons and is refused; 3.7 becomes frame 3.
    if (!(value >= 0.0f && value < 2147483648.0f))
        return false;
    frame = static_cast<int>(value);
    return true;
}

// The largest attach-point patch a model file may describe: a million cells of 0.05 units,
// 50 x 50 units of chassis.
constexpr double MAX_ATTACH_CELLS = 1e6;

} // namespace

void ParseCob::readGROU()
{
    int32_t count = 0;
    // The header read starts the byte count that the chunk readers use for their size checks.
    ChunkHeader header = readChunkHeader(count);
    CobGroup group;
    group.id = header.id;
    group.parent = header.parent;
    group.name = readName(count);
    group.axes = readLocalAxes(count);
    // The matrix is still read so that the next chunk starts at the right offset.
    readPosition(count); // a group does not use its position
    mGroups.push_back(std::move(group));
}

void ParseCob::readMAT1()
{
    int32_t count = 0;
    ChunkHeader header = readChunkHeader(count);
    CobMaterial record;
    record.id = header.id;
    record.parent = header.parent;
    record.number = readInt(count);
    Material& m = record.material;
    m.shadingType = static_cast<char>(readChar(count));
    m.facetType = static_cast<char>(readChar(count));
    // The angle is stored as a single byte and converted to float unchanged.
    m.autofacetAngle = static_cast<float>(readChar(count));
    float rgba[4];
    for (float& f : rgba)
        f = readFloat(count);
    m.colour.set(colourByte(rgba[0]), colourByte(rgba[1]), colourByte(rgba[2]), colourByte(rgba[3]));
    m.ambient = readFloat(count);
    m.specular = readFloat(count);
    m.highlight = readFloat(count);
    m.refraction = readFloat(count);

    // Optional sub-chunks fill the rest of the chunk, each starting with a two-byte tag. The loop
    // stops once the bytes read reach the chunk size, even if the last sub-chunk overshoots it.
    while (count < header.size) {
        uint8_t tag[2];
        readChars(tag, 2, count);
        if (tag[0] == cob::SUB_TEXTURE[0] && tag[1] == cob::SUB_TEXTURE[1]) {
            m.mapFlag = (readChar(count) & 1) != 0;
            m.textureName = readString(count);
            // Offsets are stored negated, and repeats are kept as read.
            m.offsetU = -readFloat(count);
            m.offsetV = -readFloat(count);
            m.repeatU = readFloat(count);
            m.repeatV = readFloat(count);
            m.hasTexture = true;
            // Texture and environment sub-chunks each set hasTexture and overwrite the name, so
            // the later one in the file decides environmentMap.
            m.environmentMap = false;
            m.textureIndex = materialTextureIndex(m.textureName);
        } else if (tag[0] == cob::SUB_ENVIRONMENT[0] && tag[1] == cob::SUB_ENVIRONMENT[1]) {
            readChar(count); // flags, unused
            m.textureName = readString(count);
            m.hasTexture = true;
            m.environmentMap = true;
            m.textureIndex = materialTextureIndex(m.textureName);
        } else if (tag[0] == cob::SUB_BUMP[0] && tag[1] == cob::SUB_BUMP[1]) {
            // Bump data is consumed and dropped: a flag byte, a string and 20 bytes.
            readChar(count);
            readString(count);
            uint8_t unused[20];
            readChars(unused, sizeof unused, count);
        }
        // Any other tag: the next two bytes are the next tag.
    }
    mMaterials.push_back(std::move(record));
}

// A broken file is logged, never reported in a dialog: the messages that let reading go on
// are error lines.
void ParseCob::readPOLH(PhysicsData* physicsData)
{
    int32_t count = 0;
    ChunkHeader header = readChunkHeader(count);
    CobMesh mesh;
    mesh.id = header.id;
    mesh.parent = header.parent;
    mesh.name = readName(count);
    mesh.axes = readLocalAxes(count);
    Matrix4 position = readPosition(count);

    int32_t vertexCount = readLong(count);
    if (vertexCount < 0)
        throw CobError("ParseCob::readPOLH(): negative vertex count");
    // Each vertex is three 4-byte floats, so 1000 vertices need 12000 bytes left before the vector
    // is allocated.
    need(static_cast<std::size_t>(vertexCount) * 12, "readFloat");
    std::vector<math::Point> vertices(static_cast<std::size_t>(vertexCount));
    for (math::Point& p : vertices) {
        p.x = readFloat(count);
        p.y = readFloat(count);
        p.z = readFloat(count);
    }
    int32_t texCount = readLong(count);
    if (texCount < 0)
        throw CobError("ParseCob::readPOLH(): negative texture-vertex count");
    // Each texture vertex is two floats, 8 bytes.
    need(static_cast<std::size_t>(texCount) * 8, "readFloat");
    std::vector<float> texVertices(static_cast<std::size_t>(texCount) * 2);
    for (float& f : texVertices)
        f = readFloat(count);

    int32_t faceCount = readLong(count);
    if (faceCount < 0)
        throw CobError("ParseCob::readPOLH(): negative face count");
    // Every face takes at least 5 bytes: refuse counts the file cannot hold before reserving.
    need(static_cast<std::size_t>(faceCount) * 5, "readChar");
    mesh.faces.reserve(static_cast<std::size_t>(faceCount));
    // Merged vertices are keyed by the (vertex, texture vertex) pair.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> merged;
    for (int32_t f = 0; f < faceCount; ++f) {
        uint8_t flags = readChar(count);
        if (flags & cob::FACE_HOLE)
            throw CobError("ParseCob::readPOLH(): Cannot load object because it has a Hole in it");
        uint16_t corners = readInt(count);
        // Every face overwrites this value, so the mesh keeps the material of its last face.
        mesh.materialIndex = readInt(count);
        // Each corner is two 4-byte longs, so the corner bytes are checked before the face is
        // sized.
        need(static_cast<std::size_t>(corners) * 8, "readLong");
        CobFace face;
        face.corners.resize(corners);
        // The first pair read belongs to the last corner.
        for (int k = corners - 1; k >= 0; --k) {
            int32_t v = readLong(count);
            int32_t t = readLong(count);
            if (v < 0 || v >= vertexCount)
                throw CobError(formatString("ParseCob::readPOLH(): vertex index %d outside 0..%d", v, vertexCount - 1));
            if (t < 0 || t >= texCount)
                throw CobError(formatString("ParseCob::readPOLH(): texture index %d outside 0..%d", t, texCount - 1));
            // A corner reusing an earlier (vertex, texture vertex) pair gets that pair's merged
            // index. For example, (3, 0) and then (3, 1) yield two merged vertices at the same
            // position with different texture coordinates.
            auto key = std::make_pair(static_cast<uint32_t>(v), static_cast<uint32_t>(t));
            auto found = merged.find(key);
            uint32_t index;
            if (found != merged.end()) {
                index = found->second;
            } else {
                // New indices are the count so far, so merged vertices are numbered densely in the
                // order they are first seen.
                index = static_cast<uint32_t>(mesh.positions.size());
                merged.emplace(key, index);
                mesh.positions.push_back(vertices[static_cast<std::size_t>(v)]);
                mesh.texCoords.push_back(texVertices[2 * static_cast<std::size_t>(t)]);
                mesh.texCoords.push_back(texVertices[2 * static_cast<std::size_t>(t) + 1]);
            }
            face.corners[static_cast<std::size_t>(k)] = index;
        }
        mesh.faces.push_back(std::move(face));
    }
    // Files with the variant header carry an extra "l:" tag and a 16-bit value after the faces.
    // The third, zero byte lets the tag be printed as a string.
    if (!mStandardHeader) {
        uint8_t tag[3] = {0, 0, 0};
        readChars(tag, 2, count);
        if (tag[0] != 'l' || tag[1] != ':')
            ErrorLog::error("Error: expecting \"l:\", got %s\n", reinterpret_cast<const char*>(tag));
        readInt(count);
    }
    // A size mismatch is only logged, and the mesh is kept.
    if (count != header.size)
        ErrorLog::error("ERROR: Amount read != size of PolH chunk!!\n");

    // Bake the position matrix into the merged positions.
    for (math::Point& p : mesh.positions) {
        // Rows 0 to 2 act as an affine transform, and the bottom row is ignored. For example, an
        // identity matrix with entry (0, 3) = 2 moves every x by 2.
        math::Point q(position(0, 0) * p.x + position(0, 1) * p.y + position(0, 2) * p.z + position(0, 3),
                      position(1, 0) * p.x + position(1, 1) * p.y + position(1, 2) * p.z + position(1, 3),
                      position(2, 0) * p.x + position(2, 1) * p.y + position(2, 2) * p.z + position(2, 3));
        p = q;
    }
    // A mesh named "AP" in any case also describes attach points when physics data is given, and
    // it is still stored as an ordinary mesh.
    if (physicsData && strcmpNoCase(mesh.name.c_str(), "AP") == 0)
        addAttachPointSet(mesh, *physicsData);
    mMeshes.push_back(std::move(mesh));
}

void ParseCob::addAttachPointSet(const CobMesh& mesh, PhysicsData& physicsData)
{
    if (mesh.positions.empty()) {
        ErrorLog::error("CORRUPTED ASSET?: ParseCob::readPOLH(): attach-point mesh without positions ignored\n");
        return;
    }
    // Only the x and y extents are gathered, because the set is laid out in the XY plane.
    float minX = 999999.0f, minY = 999999.0f, maxX = -999999.0f, maxY = -999999.0f;
    for (const math::Point& p : mesh.positions) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The centre lies midway between the x and y bounds, and its z is the z of the last merged
    // position.
    math::Point centre((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, mesh.positions.back().z);
    // The grid walks every cell of the patch: a patch too large (or not finite) would take
    // unbounded time and memory, so it is refused.
    const double cells = static_cast<double>(AttachPointSet::unitsForWidth(maxX - minX))
                         * static_cast<double>(AttachPointSet::unitsForWidth(maxY - minY));
    // Infinite or NaN extents fail isfinite, and the negated comparison also refuses a NaN cell
    // count.
    if (!std::isfinite(maxX - minX) || !std::isfinite(maxY - minY) || !std::isfinite(centre.z)
        || !(cells <= MAX_ATTACH_CELLS)) {
        ErrorLog::error("CORRUPTED ASSET?: ParseCob::readPOLH(): attach-point mesh of %g x %g ignored (more than "
                        "%g cells)\n",
                        static_cast<double>(maxX - minX), static_cast<double>(maxY - minY), MAX_ATTACH_CELLS);
        return;
    }
    // A zero width is logged by the set itself and kept.
    physicsData.getAPGridList().addAttachPointSet(AttachPointSet(maxX - minX, maxY - minY, centre));
}

void ParseCob::readLGHT()
{
    int32_t count = 0;
    ChunkHeader header = readChunkHeader(count);
    CobLight light;
    light.id = header.id;
    light.parent = header.parent;
    light.name = readName(count);
    light.axes = readLocalAxes(count);
    // The file stores the matrix row by row and readPosition fills rows, so the light gets
    // it as meshes bake it: rotation in the upper 3 x 3, translation in the last column.
    // Read into a column-major array in file order it would have to be transposed first.
    light.matrix = readPosition(count);
    uint16_t type = readInt(count);
    // Directional, positional and spot types map to kinds 0, 1 and 2.
    light.kind = type == cob::LIGHT_DIRECTIONAL ? 0 : type == cob::LIGHT_POSITIONAL ? 1 : type == cob::LIGHT_SPOT ? 2 : 1; // unknown types: positional
    // A non-zero flag means shadow fields follow: a shadow type, two more values for types 2 and
    // 4, then two values for any type. All of them are read only to be skipped.
    if (readInt(count) != 0) {
        uint16_t shadowType = readInt(count);
        if (shadowType == 2 || shadowType == 4) {
            readInt(count);
            readInt(count);
        }
        readInt(count);
        readInt(count);
    }
    // Channels are clamped before conversion, so 1.5 becomes 255 and a negative value becomes 0.
    float r = clamp01(readFloat(count));
    float g = clamp01(readFloat(count));
    float b = clamp01(readFloat(count));
    light.colour.set(colourByte(r), colourByte(g), colourByte(b), 255);
    float first = readFloat(count);
    float second = readFloat(count);
    // The two spot values are stored in the reverse of their file order.
    light.spot[0] = second;
    light.spot[1] = first;
    light.falloff = readInt(count);
    mLights.push_back(std::move(light));
}

void ParseCob::readCHAN()
{
    int32_t count = 0;
    ChunkHeader header = readChunkHeader(count);
    std::string name = readString(count);
    std::string type = readString(count);
    if (name != cob::CHANNEL_NAME)
        ErrorLog::warning("ParseCob::readCHAN(): CHAN chunk name was '%s', not 'Global'\n", name.c_str());
    ErrorLog::info("ParseCob::readCHAN(): Channel type is '%s'\n", type.c_str());
    readInt(count); // unused
    // The 16-bit count is read as signed, so values above 32767 become negative and the loop reads
    // no keys.
    int keyCount = static_cast<int16_t>(readInt(count));

    // The number of floats per key is set by the channel type, and the switch below chooses the
    // layout from this number, not from the kind.
    int floats = 0;
    CobKey::Kind kind = CobKey::Position;
    if (type == cob::CHANNEL_MOVE) {
        floats = cob::MOVE_KEY_FLOATS;
    } else if (type == "Rotate") {
        floats = 9;
        kind = CobKey::Rotation;
    } else if (type == "Scale") {
        floats = 17;
        kind = CobKey::Scale;
    } else if (type == "Color") {
        floats = 6;
        kind = CobKey::Colour;
    } else if (type == "LightColor") {
        floats = 5;
        kind = CobKey::Colour;
    } else {
        ErrorLog::warning("ParseCob::readCHAN(): Skipping channel (type '%s' is unsupported).\n", type.c_str());
        // An unsupported channel is skipped to the end of its chunk, and no key list is created
        // for it.
        skipTo(count, header.size);
        return;
    }

    // Keys are grouped under the chunk's parent ID, the object they animate. A list is created
    // even if every key is skipped later.
    std::vector<CobKey>& keys = mKeys[header.parent];
    for (int k = 0; k < keyCount; ++k) {
        // Room for the longest layout, the 17 floats of a scale key.
        float v[17];
        for (int i = 0; i < floats; ++i)
            v[i] = readFloat(count);
        CobKey key;
        key.kind = kind;
        // A key with a bad frame has already had all its floats read, so the next key still starts
        // at the right offset.
        if (!keyFrame(v[0], key.frame)) {
            ErrorLog::error("CORRUPTED ASSET?: ParseCob::readCHAN(): key %d of a '%s' channel has the bad frame %f; "
                            "key skipped\n",
                            k, type.c_str(), v[0]);
            continue;
        }
        switch (floats) {
        case 8: // frame, 4 unused, x, y, z
            key.values[0] = v[5];
            key.values[1] = v[6];
            key.values[2] = v[7];
            break;
        case 9: // frame, 4 unused, w, x, y, z
            key.values[0] = v[6];
            key.values[1] = v[7];
            key.values[2] = v[8];
            // The file stores w before x, y and z; values holds x, y, z, w.
            key.values[3] = v[5];
            break;
        case 17: // frame, 4 unused, x, 4 unused, y, 4 unused, z, 1 unused
            key.values[0] = v[5];
            key.values[1] = v[10];
            key.values[2] = v[15];
            break;
        default: { // frame, 1 unused, red, green, blue (, alpha)
            // Colour keys are clamped only above 1 before conversion.
            auto channel = [](float value) { return colourByte(value > 1.0f ? 1.0f : value); };
            // LightColor keys have 5 floats and no alpha, so their alpha is 255.
            int alpha = floats == 6 ? channel(v[5]) : 255;
            key.colour.set(channel(v[2]), channel(v[3]), channel(v[4]), alpha);
            break;
        }
        }
        keys.push_back(key);
    }
    // A size mismatch is logged, and the keys read so far are kept.
    if (count != header.size)
        ErrorLog::error("ParseCob::readCHAN(): the chunk was %d bytes long, but we read %d bytes -- help!\n", header.size,
                        count);
}

void ParseCob::readPHAN(PhysicsData* physicsData)
{
    int32_t count = 0;
    // The layout is seven vectors, four scalars and a flag word; skipTo then moves past any
    // trailing bytes.
    ChunkHeader header = readChunkHeader(count);
    math::Vector v[7];
    for (math::Vector& vector : v) {
        vector.x = readFloat(count);
        vector.y = readFloat(count);
        vector.z = readFloat(count);
    }
    float scalars[4];
    for (float& f : scalars)
        f = readFloat(count);
    int32_t flags = readLong(count);
    skipTo(count, header.size);

    // The pointer is dereferenced without a check, so a PHAN chunk needs non-null physics data.
    PhysicsData& data = *physicsData;
    // The reference point and the four scalars are always set. The other values are set only when
    // their flag bit is set; for example, flags 0x18 set initial motion, the rotation point and
    // the initial rotation, but no acceleration.
    data.setReferencePoint(v[0].toPoint());
    data.setMass(scalars[0]);
    data.setScalar2(scalars[1]);
    data.setScalar3(scalars[2]);
    data.setScalar4(scalars[3]);
    if (flags & 0x08) {
        data.setInitialMotion(v[1]);
        ErrorLog::info("Read initial motion from physics chunk: %f, %f, %f\n", v[1].x, v[1].y, v[1].z);
    }
    if (flags & 0x10) {
        data.setRotationPoint(v[2].toPoint());
        data.setInitialRotation(v[3]);
    }
    if (flags & 0x20) {
        data.setAcceleration(v[4]);
        ErrorLog::info("Read acceleration from physics chunk: %f, %f, %f\n", v[4].x, v[4].y, v[4].z);
    }
    if (flags & 0x40) {
        data.setAccelerationPoint(v[5].toPoint());
        data.setRotationAcceleration(v[6]);
    }
}
