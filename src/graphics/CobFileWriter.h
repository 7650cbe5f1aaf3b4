#pragma once
// Writes model files in the layout ParseCob reads (CobFormat.h): groups, meshes each with
// one material, directional lights and "Move" animation channels. Every chunk gets the next
// chunk ID from 1; chunk sizes are measured from the written data. Meshes are written with
// identity axes and position matrix: translations belong in the vertices.
//
//     CobFileWriter cob;
//     int32_t root = cob.addGroup(0, "doors");
//     cob.addMesh(root, "plate", mesh);
//     const std::vector<uint8_t>& bytes = cob.finish();

#include <cstdint>
#include <string>
#include <vector>

namespace graphics {

class CobFileWriter {
public:
    struct Corner {
        uint32_t vertex;
        uint32_t texVertex;
    };
    // Corners in drawing order, counter-clockwise seen from the face's front; the file holds
    // them last corner first, as the reader expects.
    struct Face {
        std::vector<Corner> corners;
    };
    struct Mesh {
        std::vector<float> positions; // x, y, z per vertex
        std::vector<float> texCoords; // u, v per texture vertex; v = 0 is the image's bottom row
        std::vector<Face> faces;
        std::string texture;          // empty: a material without "t:", never drawn
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct MoveKey {
        int frame;
        float x, y, z;
    };

    CobFileWriter();

    // Each returns the new chunk's ID; parent 0 is the file's root.
    int32_t addGroup(int32_t parent, const std::string& name);
    // A POLH chunk and its MAT1 (material number 0, the index of every face).
    int32_t addMesh(int32_t parent, const std::string& name, const Mesh& mesh);
    // A directional light shining from `toward` (the direction towards the light, made unit
    // length) in colour r, g, b (0..1). Its matrix is a symmetric rotation whose third
    // column is minus that direction, with no translation.
    int32_t addDirectionalLight(int32_t parent, const std::string& name, const float toward[3], float r, float g,
                                float b);
    // A "Move" channel of the group, mesh or light `target`.
    int32_t addMoveChannel(int32_t target, const std::vector<MoveKey>& keys);

    // Appends the "END " chunk (once) and returns the whole file.
    const std::vector<uint8_t>& finish();

    // The light matrix of addDirectionalLight: 3 rows of 4 (rotation, then translation 0).
    static void lightMatrix(const float toward[3], float rows[12]);

private:
    int32_t beginChunk(const char* tag, int32_t parent);
    void endChunk();
    void putShort(uint16_t value);
    void putLong(uint32_t value);
    void putFloat(float value);
    void putString(const std::string& text);
    void putName(const std::string& text);
    void putFloats(const float* values, int count);

    std::vector<uint8_t> mOut;
    std::size_t mChunkData = 0; // where the open chunk's data begins
    int32_t mNextId = 1;
    bool mFinished = false;
};

} // namespace graphics
