/*
 * Builds model-file bytes for tests in one growing buffer: the constructor writes the standard or
 * variant header, and each writer method then appends one chunk, made of a 4-character type, the
 * shorts 0 and 1, an id, a parent id, a byte size and the data. Callers pick the chunk order
 * themselves and finish with end(). Group, mesh and light data all start with the same prefix from
 * name16 and axes, followed by a 3x4 matrix. Every number is stored little-endian. bytes() returns
 * the file as built, and raw() lets a test change or cut bytes after writing.
 */
#pragma once
// Writes model files in the binary Caligari layout the reader expects, for fixtures: any
// chunk, size or sub-record, broken ones included (the game's own writer, CobFileWriter,
// writes only well-formed files).
//
//     CobWriter cob;
//     cob.group(1, 0, "G");
//     cob.mesh(2, 1, "A", quadMesh());
//     cob.material(3, 2, 0, CobWriter::Mat{});
//     cob.end();
//     cob.bytes()  // the file

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/CobFormat.h"

class CobWriter {
public:
    // v indexes a position and t a texture vertex. Each is written as 32 bits.
    struct Corner {
        int32_t v;
        int32_t t;
    };
    struct Face {
        std::vector<Corner> corners; // in file order
        uint16_t material = 0;
        // The flags byte is written before the corner count.
        uint8_t flags = 0;
    };
    struct Mesh {
        std::vector<float> positions; // x, y, z per vertex
        std::vector<float> uvs;       // u, v per texture vertex
        std::vector<Face> faces;
        // Three rows of four numbers: the identity with zero translation.
        float matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    };
    struct Mat {
        float rgba[4] = {1, 1, 1, 1};
        char facet = 'f';
        std::string texture = "tex.tga"; // empty: no "t:" record
        float offset[2] = {0, 0};
        float repeat[2] = {1, 1};
        std::vector<uint8_t> before; // raw bytes placed before the sub-records
    };

    // A variant writer also ends every mesh with a 4-byte "l:" record.
    explicit CobWriter(bool variant = false)
    {
        const char* header = variant ? cob::VARIANT_HEADER : cob::STANDARD_HEADER;
        mOut.assign(header, header + cob::HEADER_SIZE);
        mVariant = variant;
    }

    const std::vector<uint8_t>& bytes() const { return mOut; }
    std::vector<uint8_t>& raw() { return mOut; }

    // A chunk of any type with prepared data.
    void chunk(const char* type, int32_t id, int32_t parent, const std::vector<uint8_t>& data, int32_t size = -1)
    {
        mOut.insert(mOut.end(), type, type + 4);
        put16(mOut, 0);
        put16(mOut, 1);
        put32(mOut, static_cast<uint32_t>(id));
        put32(mOut, static_cast<uint32_t>(parent));
        // A size of -1 writes the real data length. Any other value is written as given, so a
        // chunk can claim, say, 4 bytes while carrying 10.
        put32(mOut, static_cast<uint32_t>(size < 0 ? static_cast<int32_t>(data.size()) : size));
        mOut.insert(mOut.end(), data.begin(), data.end());
    }

    void group(int32_t id, int32_t parent, const std::string& name)
    {
        std::vector<uint8_t> d;
        name16(d, name);
        axes(d);
        for (float f : {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f})
            putf(d, f);
        chunk("GROU", id, parent, d);
    }

    void mesh(int32_t id, int32_t parent, const std::string& name, const Mesh& m, const char* type = "PolH")
    {
        std::vector<uint8_t> d;
        name16(d, name);
        axes(d);
        for (float f : m.matrix)
            putf(d, f);
        // Counts are sizes divided and rounded down, while every float is still written: 7
        // position floats give a count of 2 followed by 7 floats.
        put32(d, static_cast<uint32_t>(m.positions.size() / 3));
        for (float f : m.positions)
            putf(d, f);
        put32(d, static_cast<uint32_t>(m.uvs.size() / 2));
        for (float f : m.uvs)
            putf(d, f);
        put32(d, static_cast<uint32_t>(m.faces.size()));
        for (const Face& face : m.faces) {
            d.push_back(face.flags);
            // Per face: the flags byte, the corner count, the material, then one (v, t) pair per
            // corner.
            put16(d, static_cast<uint16_t>(face.corners.size()));
            put16(d, face.material);
            for (const Corner& c : face.corners) {
                put32(d, static_cast<uint32_t>(c.v));
                put32(d, static_cast<uint32_t>(c.t));
            }
        }
        if (mVariant) {
            d.push_back('l');
            d.push_back(':');
            put16(d, 0);
        }
        chunk(type, id, parent, d);
    }

    void material(int32_t id, int32_t parent, uint16_t number, const Mat& m, const char* type = "MAT1")
    {
        std::vector<uint8_t> d;
        // Layout: the material number, then 'p' with the facet letter, then the fixed byte, the
        // colour and four fixed floats.
        put16(d, number);
        d.push_back('p');
        d.push_back(static_cast<uint8_t>(m.facet));
        d.push_back(30);
        for (float f : m.rgba)
            putf(d, f);
        for (float f : {0.1f, 0.2f, 0.3f, 0.4f})
            putf(d, f);
        // Bytes in before go after the fixed part and ahead of any "t:" record.
        d.insert(d.end(), m.before.begin(), m.before.end());
        if (!m.texture.empty()) {
            d.push_back('t');
            d.push_back(':');
            // A "t:" record holds the byte 1, the texture name with its length in front, then the
            // offset and repeat pairs.
            d.push_back(1);
            string16(d, m.texture);
            putf(d, m.offset[0]);
            putf(d, m.offset[1]);
            putf(d, m.repeat[0]);
            putf(d, m.repeat[1]);
        }
        chunk(type, id, parent, d);
    }

    // A channel of `type` with keys of `floats` floats each (frame first).
    void channel(int32_t parent, const std::string& name, const std::string& type,
                 const std::vector<std::vector<float>>& keys)
    {
        std::vector<uint8_t> d;
        string16(d, name);
        string16(d, type);
        put16(d, 0);
        // Only the key count is written, not how many floats each key has, so keys of different
        // lengths are written back to back as given.
        put16(d, static_cast<uint16_t>(keys.size()));
        for (const auto& key : keys)
            for (float f : key)
                putf(d, f);
        // Every channel chunk gets id 99.
        chunk("CHAN", 99, parent, d);
    }

    void light(int32_t id, int32_t parent, const std::string& name, uint16_t type, float r, float g, float b,
               uint16_t falloff)
    {
        std::vector<uint8_t> d;
        name16(d, name);
        axes(d);
        // The light's matrix carries the translation (5, 6, 7).
        for (float f : {1.f, 0.f, 0.f, 5.f, 0.f, 1.f, 0.f, 6.f, 0.f, 0.f, 1.f, 7.f})
            putf(d, f);
        put16(d, type);
        put16(d, 1); // shadows
        put16(d, 2); // shadow type 2: two more shorts
        put16(d, 0);
        put16(d, 0);
        put16(d, 0);
        put16(d, 0);
        putf(d, r);
        putf(d, g);
        putf(d, b);
        // The two fixed floats 10 and 20 follow the colour.
        putf(d, 10.0f);
        putf(d, 20.0f);
        put16(d, falloff);
        chunk("LGHT", id, parent, d);
    }

    // The float vectors are written at whatever length they arrive with, followed by the flags and
    // a zero byte. The chunk always has id 50 and parent 0.
    void physics(const std::vector<float>& vectors21, const std::vector<float>& scalars4, int32_t flags)
    {
        std::vector<uint8_t> d;
        for (float f : vectors21)
            putf(d, f);
        for (float f : scalars4)
            putf(d, f);
        put32(d, static_cast<uint32_t>(flags));
        d.push_back(0); // trailing byte the reader skips
        chunk("PHAN", 50, 0, d);
    }

    // The closing chunk has no data, so its size is 0.
    void end() { chunk("END ", 0, 0, {}); }

    static void put16(std::vector<uint8_t>& d, uint16_t v)
    {
        // Low byte first: 0x1234 is written as 34 12.
        const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        d.insert(d.end(), bytes, bytes + 2);
    }
    static void put32(std::vector<uint8_t>& d, uint32_t v)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                  static_cast<uint8_t>(v >> 24)};
        d.insert(d.end(), bytes, bytes + 4);
    }
    static void putf(std::vector<uint8_t>& d, float f)
    {
        uint32_t v;
        // memcpy copies the float's bit pattern, so 1.0f is written as 00 00 80 3F.
        std::memcpy(&v, &f, 4);
        put32(d, v);
    }
    static void string16(std::vector<uint8_t>& d, const std::string& s)
    {
        // A 16-bit length with no terminator after the text.
        put16(d, static_cast<uint16_t>(s.size()));
        d.insert(d.end(), s.begin(), s.end());
    }
    static void name16(std::vector<uint8_t>& d, const std::string& s)
    {
        // A zero short comes before the length-prefixed name.
        put16(d, 0);
        string16(d, s);
    }
    static void axes(std::vector<uint8_t>& d)
    {
        // The origin followed by the three unit axes.
        for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
            putf(d, f);
    }

    // A textured unit quad in the XY plane: 4 positions, 4 texture vertices, one face.
    static Mesh quad(uint16_t material = 0)
    {
        Mesh m;
        m.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
        // Corner i pairs position i with texture vertex i. Face flags are 0.
        m.faces.push_back(Face{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, material, 0});
        return m;
    }

private:
    // All bytes written so far, header first.
    std::vector<uint8_t> mOut;
    bool mVariant = false;
};
