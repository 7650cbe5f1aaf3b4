// Writes the fuzz seeds: small valid inputs of every harness, made with the class-file writer
// of the tests and the engine's own list printer. Run by hand after a format changes:
//     build/test/fuzz/fuzz_make_seeds fuzz/seeds

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/NativeRegistrations.h"
#include "vm/Opcode.h"
#include "vm/VmType.h"
#include "support/ClassFileBuilder.h"

using namespace op;
using vmtest::ClassFileBuilder;
using vmtest::TypePair;

namespace {

// The seeds folder comes from the command line and is set in main before any seed is written.
std::string gOut;

// Writes the bytes to <folder>/<harness>/<name>, creating the folders and truncating any existing
// file, so a rerun replaces the seeds.
void seed(const std::string& harness, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path folder = std::filesystem::path(gOut) / harness;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

const TypePair kInt{VMINT, 0};

// In the code block, fact's bytes take offsets 0 to 19, so run's code starts at byte 20, the
// offset given in run's method entry. Changing fact's code moves that offset.
ClassFileBuilder factorial()
{
    ClassFileBuilder file;
    file.defineClass(1, "SeedFact", 0, {0, 1}, {0, 2})
        .method(0, "fact", 0, kInt, {kInt})
        .method(1, "run", 20)
        .field(0, "count", kInt)
        .code({SETFRAME, DUP, BIPUSH, 1, ICMP, IFGT, 3, 0, POP, LDICONST_1, RETURN, DUP, LDICONST_1,
               ISUB, GETFRAME, INVOKE, 0, 0, IMUL, RETURN,
               SETFRAME, BIPUSH, 5, GETFRAME, INVOKE, 0, 0, POP, RETURN})
        .patchTable(0, {{16, 1}, {10, 1}});
    return file;
}

// One class file that passes through each builder call shown (search path, external base class,
// referenced method and field, constants, strings, long string, patch table), so the class-file
// reader sees each of those parts once.
ClassFileBuilder everyChunk()
{
    ClassFileBuilder file;
    file.searchPath("Include;Vehicles")
        .externalClass(1, "SeedBase", ClassFileBuilder::CLASS_USED_AS_BASE)
        .referencedMethod(1, "go")
        .referencedField(0, "speed", kInt)
        .defineClass(2, "SeedAll", 1, {2, 3}, {5, 7})
        .method(5, "fire", 0, kInt, {kInt, {VMARRAY, VMFLOAT}})
        .method(1, "go", 3)
        .field(2, "armor", kInt)
        .code({SETFRAME, BIPUSH, 5, RETURN})
        .intConstants({0}, {7})
        .floatConstants({0}, {1.0f})
        .strings({{0, "s"}})
        .longString(1, "long")
        .patchTable(0, {{1, 2}});
    return file;
}

// Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
std::string u32le(uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// The layout is "PACK", then the directory offset (12 + body size) and directory size, then the
// member data, then 64-byte directory entries. Each entry holds the name, cut or zero-padded to 56
// bytes, then the member's offset and size. In two_members, the first member's 18 bytes sit at
// offset 12 and the second member at 30.
std::string pack(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string body;
    std::string directory;
    for (const auto& [name, data] : members) {
        std::string entry = name.substr(0, 56);
        entry.resize(56, '\0');
        directory += entry + u32le(static_cast<uint32_t>(12 + body.size())) + u32le(static_cast<uint32_t>(data.size()));
        body += data;
    }
    return "PACK" + u32le(static_cast<uint32_t>(12 + body.size())) + u32le(static_cast<uint32_t>(directory.size())) +
           body + directory;
}

// A method body for the bytecode harness: its length byte, then the code.
std::string method(const std::vector<uint8_t>& code)
{
    // The length byte is one less than the code size: the seven-byte first method of "arithmetic"
    // gets 6.
    return std::string(1, static_cast<char>(code.size() - 1)) + std::string(code.begin(), code.end());
}

// The script harness: steps of 32 bytes, each calling one native (its index among the
// natives a scenario or vehicle may call) with argument choices from a fixed pseudo-random
// run, sixteen natives a seed, a tick after every fourth call, so that together the seeds
// call every native once.
void scriptSeeds()
{
    // Must match kStepBytes of the script harness, which reads its input in 32-byte steps.
    constexpr size_t kStep = 32;
    size_t eligible = 0;
    // Counts the natives the same way the harness filters them (access other than 0x002), so index
    // i here is the harness's i-th native. Its two-byte pick (first * 256 + second) mod count
    // gives back exactly i, as long as i < count.
    for (size_t i = 0; i < kNativeRegistrationCount; ++i)
        eligible += kNativeRegistrations[i].access != 0x002 ? 1 : 0;
    uint32_t state = 12345;
    // A linear congruential generator from a fixed start, so every run writes the same argument
    // bytes; each call yields the top byte of the new state.
    const auto next = [&state] { return static_cast<char>((state = state * 1103515245u + 12345u) >> 24); };
    for (size_t first = 0; first < eligible; first += 16) {
        std::string bytes;
        for (size_t index = first; index < std::min(first + 16, eligible); ++index) {
            bytes += static_cast<char>(index / 256);
            bytes += static_cast<char>(index % 256);
            for (size_t n = 2; n < kStep; ++n)
                bytes += next();
            // A tick step follows every fourth call. Its first byte, 0xE1 = 225, runs 225 % 8 + 1
            // = 2 ticks, so a file of 16 calls has 20 steps, under the harness's limit of 64.
            if (index % 4 == 3)
                bytes += std::string(1, '\xE1') + std::string(kStep - 1, '\0');
        }
        char name[32];
        // Files are named by their first native index, for example natives_000 and natives_016.
        std::snprintf(name, sizeof name, "natives_%03zu", first);
        seed("script", name, bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with status 2 unless exactly one folder is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SEEDS-FOLDER\n");
        return 2;
    }
    gOut = argv[1];

    // Both class files are built once and reused as the chuff and pak seeds.
    const std::string fact = factorial().bytes();
    const std::string all = everyChunk().bytes();
    seed("classfile", "factorial.vmf", fact);
    seed("classfile", "every_chunk.vmf", all);
    // The chunk harness: a byte of source and type choice, a byte of reader modes, the file.
    seed("chuff", "class_file_stream", std::string("\x00\x00", 2) + fact);
    seed("chuff", "class_file_handle", std::string("\x01\x30", 2) + all);
    seed("chuff", "id_layout", std::string("\x00\x00", 2) + "Caligari V00.01BLH\n" + "abcd" + u32le(0) + u32le(1) +
                                   u32le(0) + u32le(2) + "xy" + "abcd" + u32le(0) + u32le(2) + u32le(1) + u32le(0));

    seed("bytecode", "arithmetic", std::string(4, '\0') + std::string(1, '\0') +
                                       method({SETFRAME, BIPUSH, 6, BIPUSH, 7, IMUL, RETURN}) +
                                       method({SETFRAME, LDICONST_1, DUP, IADD, POP, RETURN}));
    seed("bytecode", "branches", std::string(4, '\0') + std::string(1, '\0') +
                                     method({SETFRAME, BIPUSH, 1, BIPUSH, 2, ICMP, IFGT, 3, 0, LDICONST_1, RETURN,
                                             BIPUSH, 9, RETURN}));

    seed("pak", "two_members", pack({{"text/a.txt", "line one\nline two\n"}, {"Vehicles/b.vmf", fact}}));
    // A name deeper than one folder, a 301-byte member and an empty member.
    seed("pak", "nested", pack({{"a/b/c/d.txt", std::string(300, 'x') + "\n"}, {"e.txt", ""}}));

    seed("listtext", "design.wst", "(\n    name => \"Buggy\",\n    count => 2,\n    parts => (\n        left => "
                                   "(type => \"WHEEL\", size => 3),\n        gun => \"laser\"\n    ),\n    span => 1 .. 4\n)");
    seed("listtext", "compact.wst", "(a => 1, b => (c => \"x y\"), \"plain\", x'1F', -7, nil)");

    // The lines cover a comment, a backslash in a key, a CRLF ending, a line without '=', an empty
    // line and a second '=' in a value.
    seed("settings", "user", "daruzeviv/world/errorLevel=ew\n# a comment\nvideo\\width=800\r\nbroken line\n\nx=1=2\n");
    scriptSeeds();
    // The text covers a placeholder message, a bare percent sign, a quoted key holding '=', a
    // duplicate key, a blank line and a line without a value.
    seed("xmsg", "english.txt", "EXPECT=Expected %expected% but found %found%.\nPERCENT=100%\n\"QUOTED=KEY\"=text\n"
                                "DUP=first\nDUP=second\n   \nno value\n");
    return 0;
}
