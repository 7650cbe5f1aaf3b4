#pragma once
// Writes compiled class files (".vmf") for tests through the chunk writer: hand-assembled
// classes with methods, fields, references, code, constants and patch tables. Each chunk
// keeps its fields apart, so a test can cut a chunk inside any field or change a value.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chuff/Chuff.h"
#include "chuff/ChuffChunkHeader.h"
#include "chuff/ChuffField.h"
#include "chuff/ClassFileArrayReaders.h"

namespace vmtest {

// A declared type as the file holds it: a value type code (0 SUB, -1 int, -3 array...) or
// a file-local class ID, and the element type of arrays.
struct TypePair {
    int16_t type = 0;
    int16_t element = 0;
};

// One field's bytes, as its codec writes them.
template <class Field>
std::string encode(const Field& field)
{
    std::ostringstream out;
    CountedOutput counted(out);
    field.write(counted);
    return out.str();
}

inline std::string u8(uint8_t v) { return encode(ChuffU8(v)); }
inline std::string u16(uint16_t v) { return encode(ChuffU16(v)); }
inline std::string u32(uint32_t v) { return encode(ChuffU32(v)); }
inline std::string i16(int16_t v) { return encode(ChuffI16(v)); }
inline std::string i32(int32_t v) { return encode(ChuffI32(v)); }
inline std::string f32(float v) { return encode(float4(v)); }
inline std::string str8(const std::string& v) { return encode(lstring8(v)); }
inline std::string str16(const std::string& v) { return encode(lstring16(v)); }

struct ChunkSpec {
    std::string type;
    int32_t level = 0;
    std::vector<std::string> fields; // encoded, in file order
    // Fields that a reader needs; cutting one of them must fail the load.
    std::size_t requiredFields = 0;

    std::string body() const
    {
        std::string out;
        for (const std::string& field : fields)
            out += field;
        return out;
    }
};

class ClassFileBuilder {
public:
    static constexpr uint8_t CLASS_USED_AS_BASE = 1;
    static constexpr uint8_t CLASS_DEFINED = 2;
    static constexpr uint8_t CLASS_INTERFACE = 4;

    explicit ClassFileBuilder(uint32_t major = 1, uint32_t minor = 2) : mMajor(major), mMinor(minor) {}

    ClassFileBuilder& version(uint32_t major, uint32_t minor)
    {
        mMajor = major;
        mMinor = minor;
        return *this;
    }
    ClassFileBuilder& searchPath(const std::string& path) { return chunk("SP", 0, {str16(path)}); }

    // "CL" of a class defined in this file; ranges are [low, high).
    ClassFileBuilder& defineClass(uint16_t id, const std::string& name, uint16_t parent,
                                  std::pair<uint16_t, uint16_t> fieldIDs, std::pair<uint16_t, uint16_t> methodIDs,
                                  uint8_t moreFlags = 0)
    {
        return classChunk(id, name, parent, fieldIDs, methodIDs, static_cast<uint8_t>(CLASS_DEFINED | moreFlags));
    }
    // "CL" of a class of another file, loaded before this file goes on.
    ClassFileBuilder& externalClass(uint16_t id, const std::string& name, uint8_t moreFlags = 0)
    {
        return classChunk(id, name, 0, {0, 0}, {0, 0}, moreFlags);
    }
    // "DM" under the last class, with one "FL" per parameter under it. Without the 32-bit
    // offset the chunk is in the older form (16-bit offset only).
    ClassFileBuilder& method(uint16_t id, const std::string& name, uint32_t offset, TypePair result = {},
                             std::vector<TypePair> params = {}, bool isPublic = true, bool longOffset = true)
    {
        std::vector<std::string> fields{u16(id),
                                        i16(result.type),
                                        i16(result.element),
                                        u16(static_cast<uint16_t>(params.size())),
                                        u16(static_cast<uint16_t>(offset)),
                                        encode(bool1(isPublic)),
                                        str8(name)};
        if (longOffset)
            fields.push_back(u32(offset));
        chunk("DM", 1, fields, 7);
        for (std::size_t k = 0; k < params.size(); ++k)
            fieldChunk(2, static_cast<uint16_t>(k), "p" + std::to_string(k), params[k], 1);
        return *this;
    }
    // "FL" defining a field of the last class.
    ClassFileBuilder& field(uint16_t id, const std::string& name, TypePair type, bool isPublic = true)
    {
        return fieldChunk(1, id, name, type, isPublic ? 1 : 0);
    }
    // "FL" naming a field of the last (external) class that the code uses.
    ClassFileBuilder& referencedField(uint16_t id, const std::string& name, TypePair type)
    {
        return fieldChunk(1, id, name, type, 3);
    }
    // "RM" naming a method of the last (external) class that the code calls.
    ClassFileBuilder& referencedMethod(uint16_t id, const std::string& name, TypePair result = {},
                                       std::vector<TypePair> params = {})
    {
        std::vector<std::string> fields{u16(id), i16(result.type), i16(result.element),
                                        u16(static_cast<uint16_t>(params.size()))};
        for (const TypePair& p : params) {
            fields.push_back(i16(p.type));
            fields.push_back(i16(p.element));
        }
        fields.push_back(str8(name));
        const std::size_t count = fields.size();
        return chunk("RM", 1, fields, count);
    }
    ClassFileBuilder& code(const std::vector<uint8_t>& bytes)
    {
        std::vector<std::string> fields;
        for (uint8_t b : bytes)
            fields.push_back(u8(b));
        return chunk("CD", 0, fields, 0);
    }
    ClassFileBuilder& intConstants(const std::vector<uint16_t>& ids, const std::vector<int32_t>& values)
    {
        if (!ids.empty())
            chunk("II", 0, each(ids, [](uint16_t v) { return u16(v); }), 0);
        return chunk("IC", 0, each(values, [](int32_t v) { return i32(v); }), 0);
    }
    ClassFileBuilder& floatConstants(const std::vector<uint16_t>& ids, const std::vector<float>& values)
    {
        if (!ids.empty())
            chunk("FI", 0, each(ids, [](uint16_t v) { return u16(v); }), 0);
        return chunk("FC", 0, each(values, [](float v) { return f32(v); }), 0);
    }
    // "SS": short strings by ID.
    ClassFileBuilder& strings(const std::vector<std::pair<uint16_t, std::string>>& entries)
    {
        std::vector<std::string> fields;
        for (const auto& [id, text] : entries)
            fields.push_back(encode(IDStringPair(id, text)));
        return chunk("SS", 0, fields, 0);
    }
    // "ST": one string of any bytes.
    ClassFileBuilder& longString(uint16_t id, const std::string& text)
    {
        return chunk("ST", 0, {u16(id), text}, 0);
    }
    // "PT": table 0 lists method-ID operands, 1 field-ID operands; pairs of (offset delta,
    // file-local class ID), class 0 only advancing the offset.
    ClassFileBuilder& patchTable(uint16_t table, const std::vector<std::pair<uint16_t, uint16_t>>& pairs)
    {
        std::vector<std::string> fields{u16(table)};
        for (const auto& [delta, cls] : pairs)
            fields.push_back(u16(delta) + u16(cls));
        // A pair may be dropped whole: the table just ends.
        return chunk("PT", 0, fields, 1);
    }
    // Any chunk.
    ClassFileBuilder& chunk(const std::string& type, int32_t level, std::vector<std::string> fields,
                            std::size_t required = SIZE_MAX)
    {
        ChunkSpec spec;
        spec.type = type;
        spec.level = level;
        spec.requiredFields = required == SIZE_MAX ? fields.size() : required;
        spec.fields = std::move(fields);
        mChunks.push_back(std::move(spec));
        return *this;
    }

    std::vector<ChunkSpec>& chunks() { return mChunks; }
    const std::vector<ChunkSpec>& chunks() const { return mChunks; }

    // The file's bytes: header line, then every chunk through the chunk writer.
    std::string bytes() const
    {
        std::ostringstream out;
        OutVMF file;
        file.open(out);
        file.setUpClassFileLayout();
        file.writeHeaderLine("VMF", mMajor, mMinor);
        for (const ChunkSpec& spec : mChunks) {
            RawChunkWriter writer(file, spec.type, spec.body());
            ChuffChunkHeaderWithLevels level;
            level.type = spec.type;
            level.level = spec.level;
            writer.write(level);
        }
        return out.str();
    }

    // Writes the file, making its folders.
    void writeTo(const std::string& path) const
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string data = bytes();
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }

private:
    class RawChunkWriter : public ChuffChunkWriter {
    public:
        RawChunkWriter(Chuff& file, const std::string& type, std::string body)
            : ChuffChunkWriter(file, type), mBody(std::move(body))
        {
        }

    protected:
        bool writeBody(CountedOutput& out) override
        {
            out.put(mBody.data(), mBody.size());
            return true;
        }

    private:
        std::string mBody;
    };

    template <class T, class F>
    static std::vector<std::string> each(const std::vector<T>& values, F encodeOne)
    {
        std::vector<std::string> out;
        for (const T& v : values)
            out.push_back(encodeOne(v));
        return out;
    }

    ClassFileBuilder& classChunk(uint16_t id, const std::string& name, uint16_t parent,
                                 std::pair<uint16_t, uint16_t> fieldIDs, std::pair<uint16_t, uint16_t> methodIDs,
                                 uint8_t flags)
    {
        return chunk("CL", 0,
                     {u16(id), u16(parent), u16(fieldIDs.first), u16(fieldIDs.second), u16(methodIDs.first),
                      u16(methodIDs.second), u8(flags), str8(name)});
    }
    ClassFileBuilder& fieldChunk(int32_t level, uint16_t id, const std::string& name, TypePair type, uint8_t flags)
    {
        return chunk("FL", level, {u16(id), i16(type.type), i16(type.element), u8(flags), str8(name)});
    }

    uint32_t mMajor;
    uint32_t mMinor;
    std::vector<ChunkSpec> mChunks;
};

} // namespace vmtest
