// Writing model files: each record's fields in the order of CobFormat.h, little-endian.

#include "graphics/CobFileWriter.h"

#include <cmath>
#include <cstring>

#include "graphics/CobFormat.h"

namespace graphics {

namespace {

const float kIdentityAxes[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}; // centre, X, Y, Z axes
const float kIdentityPosition[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

} // namespace

CobFileWriter::CobFileWriter()
{
    mOut.assign(cob::STANDARD_HEADER, cob::STANDARD_HEADER + cob::HEADER_SIZE);
}

void CobFileWriter::putShort(uint16_t value)
{
    mOut.push_back(static_cast<uint8_t>(value));
    mOut.push_back(static_cast<uint8_t>(value >> 8));
}

void CobFileWriter::putLong(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        mOut.push_back(static_cast<uint8_t>(value >> shift));
}

void CobFileWriter::putFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLong(bits);
}

void CobFileWriter::putFloats(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        putFloat(values[i]);
}

void CobFileWriter::putString(const std::string& text)
{
    const std::size_t length = text.size() < 0xFFFF ? text.size() : 0xFFFF;
    putShort(static_cast<uint16_t>(length));
    mOut.insert(mOut.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void CobFileWriter::putName(const std::string& text)
{
    putShort(0); // duplicate count
    putString(text);
}

int32_t CobFileWriter::beginChunk(const char* tag, int32_t parent)
{
    const int32_t id = mNextId++;
    mOut.insert(mOut.end(), tag, tag + cob::TAG_SIZE);
    putShort(cob::MAJOR_VERSION);
    putShort(cob::MINOR_VERSION);
    putLong(static_cast<uint32_t>(id));
    putLong(static_cast<uint32_t>(parent));
    putLong(0); // the size, filled in by endChunk
    mChunkData = mOut.size();
    return id;
}

void CobFileWriter::endChunk()
{
    const uint32_t size = static_cast<uint32_t>(mOut.size() - mChunkData);
    for (int i = 0; i < 4; ++i)
        mOut[mChunkData - 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
}

int32_t CobFileWriter::addGroup(int32_t parent, const std::string& name)
{
    const int32_t id = beginChunk(cob::TAG_GROUP, parent);
    putName(name);
    putFloats(kIdentityAxes, 12);
    putFloats(kIdentityPosition, 12);
    endChunk();
    return id;
}

int32_t CobFileWriter::addMesh(int32_t parent, const std::string& name, const Mesh& mesh)
{
    const int32_t id = beginChunk(cob::TAG_MESH, parent);
    putName(name);
    putFloats(kIdentityAxes, 12);
    putFloats(kIdentityPosition, 12);
    putLong(static_cast<uint32_t>(mesh.positions.size() / 3));
    putFloats(mesh.positions.data(), static_cast<int>(mesh.positions.size() / 3 * 3));
    putLong(static_cast<uint32_t>(mesh.texCoords.size() / 2));
    putFloats(mesh.texCoords.data(), static_cast<int>(mesh.texCoords.size() / 2 * 2));
    putLong(static_cast<uint32_t>(mesh.faces.size()));
    for (const Face& face : mesh.faces) {
        mOut.push_back(0); // flags
        putShort(static_cast<uint16_t>(face.corners.size()));
        putShort(0); // material number
        for (auto corner = face.corners.rbegin(); corner != face.corners.rend(); ++corner) {
            putLong(corner->vertex);
            putLong(corner->texVertex);
        }
    }
    endChunk();

    beginChunk(cob::TAG_MATERIAL, id);
    putShort(0);
    mOut.push_back('p'); // shading
    mOut.push_back('f'); // faceted: one lit colour per face
    mOut.push_back(30);  // auto-facet angle
    putFloats(mesh.colour, 4);
    const float surface[4] = {1.0f, 0.0f, 0.0f, 1.0f}; // ambient, specular, highlight, refraction
    putFloats(surface, 4);
    if (!mesh.texture.empty()) {
        mOut.insert(mOut.end(), cob::SUB_TEXTURE, cob::SUB_TEXTURE + 2);
        mOut.push_back(0); // flags
        putString(mesh.texture);
        const float mapping[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // offset u, v; repeat u, v
        putFloats(mapping, 4);
    }
    endChunk();
    return id;
}

void CobFileWriter::lightMatrix(const float toward[3], float rows[12])
{
    // The half-turn about the unit axis n is 2 n n^T - I: symmetric, so reading it
    // transposed changes nothing. n halfway between +Z and -toward turns +Z onto -toward.
    double t[3] = {toward[0], toward[1], toward[2]};
    const double length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (double& c : t)
        c = length > 0.0 ? c / length : 0.0;
    double n[3] = {-t[0], -t[1], 1.0 - t[2]};
    double nLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (nLength < 1e-9) { // towards +Z itself: the half-turn about X
        n[0] = 1.0;
        n[1] = n[2] = 0.0;
        nLength = 1.0;
    }
    for (double& c : n)
        c /= nLength;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            rows[row * 4 + column] = static_cast<float>(2.0 * n[row] * n[column] - (row == column ? 1.0 : 0.0));
        rows[row * 4 + 3] = 0.0f;
    }
}

int32_t CobFileWriter::addDirectionalLight(int32_t parent, const std::string& name, const float toward[3], float r,
                                           float g, float b)
{
    float rows[12];
    lightMatrix(toward, rows);
    // Local axes: centre at the origin, X axis towards the light (the direction the light
    // registers with), Y and Z the matrix's other two columns.
    const float axes[12] = {0,         0,         0,         -rows[2], -rows[6], -rows[10],
                            rows[1],   rows[5],   rows[9],   rows[0],  rows[4],  rows[8]};
    const int32_t id = beginChunk(cob::TAG_LIGHT, parent);
    putName(name);
    putFloats(axes, 12);
    putFloats(rows, 12);
    putShort(cob::LIGHT_DIRECTIONAL);
    putShort(0); // no shadows
    putFloat(r);
    putFloat(g);
    putFloat(b);
    putFloat(0.0f); // spot values, unused by directional lights
    putFloat(0.0f);
    putShort(0); // no fall-off
    endChunk();
    return id;
}

int32_t CobFileWriter::addMoveChannel(int32_t target, const std::vector<MoveKey>& keys)
{
    const int32_t id = beginChunk(cob::TAG_CHANNEL, target);
    putString(cob::CHANNEL_NAME);
    putString(cob::CHANNEL_MOVE);
    putShort(0);
    putShort(static_cast<uint16_t>(keys.size()));
    for (const MoveKey& key : keys) {
        const float values[cob::MOVE_KEY_FLOATS] = {static_cast<float>(key.frame), 0, 0, 0, 0, key.x, key.y, key.z};
        putFloats(values, cob::MOVE_KEY_FLOATS);
    }
    endChunk();
    return id;
}

const std::vector<uint8_t>& CobFileWriter::finish()
{
    if (!mFinished) {
        beginChunk(cob::TAG_END, 0);
        endChunk();
        mFinished = true;
    }
    return mOut;
}

} // namespace graphics
