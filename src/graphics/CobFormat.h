#pragma once
// The layout of model files (binary little-endian Caligari objects, version V00.01) that
// both the reader (ParseCob) and the writer (CobFileWriter) follow: the two accepted
// headers, the chunk header, the chunk tags and the fixed parts of the records.
//
// After the 32-byte header come chunks up to and including "END ". A chunk header is the
// 4-byte tag, two shorts of version, then the longs chunk ID, parent ID and data size.
// Records, in the order their fields are stored:
//   GROU: name, local axes, position
//   MAT1: short number, byte shading, byte facet, byte autofacet angle, 4 floats colour,
//         4 floats ambient/specular/highlight/refraction, then tagged sub-records ("t:" ...)
//   POLH: name, local axes, position, vertices, texture vertices, faces (byte flags, short
//         corner count, short material index, corners as (long vertex, long texture
//         vertex) pairs, last corner first)
//   LGHT: name, local axes, position, short type, short shadow flag, 3 floats colour,
//         2 floats spot values, short fall-off
//   CHAN: string name, string type, short unused, short key count, keys of floats
// A string is a short length and its bytes; a name is a short duplicate count and a string.

#include <cstddef>
#include <cstdint>

namespace cob {

constexpr std::size_t HEADER_SIZE = 32;
constexpr const char* STANDARD_HEADER = "Caligari V00.01BLH             \n";
constexpr const char* VARIANT_HEADER = "Caligari V00.01BLHTrelmoor     \n";

constexpr std::size_t TAG_SIZE = 4;
constexpr const char* TAG_GROUP = "GROU";
constexpr const char* TAG_MATERIAL = "MAT1";
constexpr const char* TAG_MESH = "POLH";
constexpr const char* TAG_LIGHT = "LGHT";
constexpr const char* TAG_CHANNEL = "CHAN";
constexpr const char* TAG_PHYSICS = "PHAN";
constexpr const char* TAG_END = "END ";

// Chunk versions written; the reader ignores them.
constexpr uint16_t MAJOR_VERSION = 0;
constexpr uint16_t MINOR_VERSION = 1;

// Sub-record tags of a material.
constexpr const char* SUB_TEXTURE = "t:";
constexpr const char* SUB_ENVIRONMENT = "e:";
constexpr const char* SUB_BUMP = "b:";

// Face flag of a hole, which the reader refuses.
constexpr uint8_t FACE_HOLE = 0x08;

// Light types in the file: directional, positional, spot.
constexpr uint16_t LIGHT_DIRECTIONAL = 1;
constexpr uint16_t LIGHT_POSITIONAL = 2;
constexpr uint16_t LIGHT_SPOT = 4;

// The animation channel's expected name and the floats of one "Move" key: frame, four
// unused, x, y, z.
constexpr const char* CHANNEL_NAME = "Global";
constexpr const char* CHANNEL_MOVE = "Move";
constexpr int MOVE_KEY_FLOATS = 8;

} // namespace cob
