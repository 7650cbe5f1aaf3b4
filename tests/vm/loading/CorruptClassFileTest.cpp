/*
 * Builds a reference class file that uses every kind of chunk and loads cleanly, then breaks it
 * and checks that each break makes the load fail. One test cuts every required field of every
 * chunk, either by dropping the field or by cutting it short by one byte. A table of cases puts
 * out-of-range or misplaced values into small files and checks for the expected log line. A last
 * test writes raw header lines. Every failure must leave the manager's search path at its default,
 * even when the file's own search-path chunk had already taken effect.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "LoadingTestSupport.h"

namespace vmtest {
namespace {

// This is the manager's default search path; the tests compare against it after each load to check
// that a file's search path never lingers.
const std::string DefaultPath = "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/";

ClassFileBuilder corruptBase()
{
    ClassFileBuilder file;
    // CBase has fields 0..2 (with hidden private) and methods 0..5.
    file.defineClass(1, "CBase", 0, {0, 2}, {0, 5})
        .method(0, "destroy", 0)
        .method(1, "go", 0)
        .field(0, "speed", INT)
        .field(1, "hidden", INT, false)
        .code({0xAF});
    return file;
}

// Uses every kind of chunk; loads as it stands.
ClassFileBuilder fullFile(const std::string& name)
{
    ClassFileBuilder file;
    // The IDs already fit CBase: own methods start at 5 and own fields at 2, and go overrides
    // method 1. This means the unbroken file needs no renumbering.
    file.searchPath("Include;Vehicles")
        .externalClass(1, "CBase", ClassFileBuilder::CLASS_USED_AS_BASE)
        .referencedMethod(1, "go")
        .referencedField(0, "speed", INT)
        .defineClass(2, name, 1, {2, 3}, {5, 7})
        .method(5, "fire", 0, INT, {INT, {VMARRAY, VMFLOAT}})
        .method(1, "go", 3)
        .field(2, "armor", INT)
        .code({0x01, 5, 0, 0xAF})
        .intConstants({0}, {7})
        .floatConstants({0}, {1.0f})
        .strings({{0, "s"}})
        .longString(1, "long")
        .patchTable(0, {{1, 2}});
    return file;
}

class CorruptClassFileTest : public LoadingTest {
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        // CBase is forgotten and rewritten so each test's external reference loads the file set up
        // here.
        forget("CBase");
        writeClassFile("Include/CBase.vmf", corruptBase());
    }

    // Loads the file as class "BadN"; the result code.
    int32_t loadVariant(const ClassFileBuilder& file, const std::string& name)
    {
        // The file is written, loaded and removed at once, so variants never see one another's
        // files.
        writeClassFile("Vehicles/" + name + ".vmf", file);
        const int32_t result = load(name);
        removeGameFile("Vehicles/" + name + ".vmf");
        return result;
    }

    // Each variant gets a fresh name, which stops an error entry left by an earlier failed variant
    // from answering its load.
    int32_t mNext = 0;
    std::string nextName() { return "Bad" + std::to_string(mNext++); }
};

TEST_F(CorruptClassFileTest, EveryTruncatedFieldFailsTheLoad)
{
    // The unbroken file must load first; otherwise the failures below would prove nothing.
    ASSERT_EQ(loadVariant(fullFile("Whole"), "Whole"), VmCodeManager::LOAD_OK);
    const std::size_t chunkCount = fullFile("x").chunks().size();
    int32_t variants = 0;
    for (std::size_t k = 0; k < chunkCount; ++k) {
        const ChunkSpec spec = fullFile("x").chunks()[k];
        // Patch-table pairs may be dropped whole, but not cut after their delta.
        const std::size_t cutFields = spec.type == "PT" ? spec.fields.size() : spec.requiredFields;
        for (std::size_t f = 0; f < cutFields; ++f) {
            for (bool inside : {false, true}) {
                // Dropping an optional field at a pair boundary leaves a valid file, so only
                // cutting inside is tried beyond the required fields.
                if (!inside && f >= spec.requiredFields)
                    continue;
                const std::string name = nextName();
                ClassFileBuilder file = fullFile(name);
                std::vector<std::string>& fields = file.chunks()[k].fields;
                // Cutting inside removes the last byte of field f and everything after it;
                // dropping keeps fields 0..f-1 only.
                if (inside) {
                    fields[f].pop_back();
                    fields.resize(f + 1);
                } else {
                    fields.resize(f);
                }
                // Logging is silenced for the many expected failures, then set back to "e".
                ErrorLog::setFilter("");
                const int32_t result = loadVariant(file, name);
                ErrorLog::setFilter("e");
                EXPECT_EQ(result, VmCodeManager::LOAD_FAILED)
                    << "chunk " << k << " (" << spec.type << ") field " << f << (inside ? " cut" : " dropped");
                ++variants;
            }
        }
    }
    // This guards against the loops running over too few fields, for example if the builder
    // changed its required-field counts.
    EXPECT_GT(variants, 40);
    // fullFile sets "Include;Vehicles" in its SP chunk, and no failing variant may leave that in
    // force.
    EXPECT_EQ(manager().getSearchPath(), DefaultPath);
}

// `what` names the case, `make` builds the file for a given class name, and `logged` is text the
// failure log must contain.
struct BadCase {
    const char* what;
    std::function<ClassFileBuilder(const std::string& name)> make;
    const char* logged;
};

ClassFileBuilder withClass(const std::string& name, uint16_t id, uint16_t parent)
{
    ClassFileBuilder file;
    // "First" + name takes local ID 1, so `parent` can point before, at or past the class under
    // test, or at a gap.
    file.defineClass(1, "First" + name, 0, {0, 0}, {0, 0}).defineClass(id, name, parent, {0, 0}, {0, 1});
    return file;
}

TEST_F(CorruptClassFileTest, ValuesOutOfRangeFailTheLoad)
{
    // Each entry breaks one rule. The expected text comes from the reader that rejects the file,
    // not from the generic "couldn't load" line, which is checked separately.
    const std::vector<BadCase> cases = {
        {"parent beyond the class table", [](const std::string& n) { return withClass(n, 2, 9); },
         "parent local ID 9 names no earlier class"},
        {"parent names a gap", [](const std::string& n) { return withClass(n, 4, 3); },
         "parent local ID 3 names no earlier class"},
        {"class is its own parent", [](const std::string& n) { return withClass(n, 2, 2); },
         "parent local ID 2 names no earlier class"},
        {"duplicate local ID", [](const std::string& n) { return withClass(n, 1, 0); },
         "duplicate class chunk for local ID 1"},
        {"local ID 0", [](const std::string& n) { return withClass(n, 0, 0); }, "duplicate class chunk for local ID 0"},
        {"duplicate class name",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 0}, {0, 0}).defineClass(2, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "duplicate class chunk for local ID 2"},
        {"reversed method range",
         [](const std::string& n) {
             ClassFileBuilder f;
             // The method range runs from 3 down to 1.
             f.defineClass(1, n, 0, {0, 0}, {3, 1});
             return f;
         },
         "member ID range is reversed"},
        {"class name leaves the program directory",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 0}, {0, 0}).externalClass(2, "../Include/CBase");
             return f;
         },
         "the class name is not a game path"},
        {"method ID beyond the class's range",
         [](const std::string& n) {
             ClassFileBuilder f;
             // Method 40000 lies outside the range 0..2 declared in the class chunk.
             f.defineClass(1, n, 0, {0, 0}, {0, 2}).method(40000, "far", 0).code({0xAF});
             return f;
         },
         "method ID 40000 lies beyond the class's range 0..2"},
        {"field ID beyond the class's range",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 1}, {0, 0}).field(60000, "far", INT);
             return f;
         },
         "field far (ID 60000) lies outside the fields of class"},
        {"method at the top level",
         [](const std::string& n) {
             ClassFileBuilder f;
             // The class uses chunk depth 1, and depth 0 places this method chunk outside any
             // class.
             f.defineClass(1, n, 0, {0, 0}, {0, 1}).chunk("DM", 0, fullFile(n).chunks()[5].fields);
             return f;
         },
         "DefinedMethodReader::readData(Vehicles/"},
        {"method under a method",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 0}, {0, 2}).method(0, "a", 0);
             // The fields of method a are copied into a chunk at depth 2, nesting it under that
             // method.
             f.chunk("DM", 2, f.chunks()[1].fields);
             return f;
         },
         "chunk is not nested under a class chunk"},
        {"referenced method under a method",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 0}, {0, 1}).method(0, "a", 0);
             f.chunk("RM", 2, {u16(0), i16(0), i16(0), u16(0), str8("a")});
             return f;
         },
         "chunk is not nested under a class chunk"},
        {"field under a field",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 2}, {0, 0}).field(0, "a", INT);
             f.chunk("FL", 2, f.chunks()[1].fields);
             return f;
         },
         "field chunk is not nested under a class or method chunk"},
        {"field defined in another file's class",
         [](const std::string& n) {
             ClassFileBuilder f;
             // External classes take no member definitions; both the field and the method
             // intruders are refused.
             f.externalClass(1, "CBase").field(0, "intruder", INT).defineClass(2, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "field intruder (ID 0) lies outside the fields of class CBase"},
        {"method defined in another file's class",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.externalClass(1, "CBase").method(0, "intruder", 0).defineClass(2, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "class CBase is not defined in this file"},
        {"return type names a class not yet read",
         [](const std::string& n) {
             ClassFileBuilder f;
             // Local class 7 has not been read at the point where the return type refers to it.
             f.defineClass(1, n, 0, {0, 0}, {0, 1}).method(0, "make", 0, {7, 0});
             return f;
         },
         "): bad VMF file (forward ID reference)"},
        {"field type names a class not yet read",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 1}, {0, 0}).field(0, "next", {5, 0});
             return f;
         },
         "bad VMF file (forward ID reference"},
        {"external class missing",
         [](const std::string& n) {
             ClassFileBuilder f;
             // The external class cannot be found on any search path, so the file fails before its
             // own class is used.
             f.externalClass(1, "NoSuchClass").defineClass(2, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "couldn't load external class NoSuchClass"},
        {"patch operand past the end of the code",
         [](const std::string& n) {
             ClassFileBuilder f;
             // A two-byte operand at 2 would need bytes 2 and 3, but the code has only three
             // bytes, 0..2.
             f.defineClass(1, n, 0, {0, 0}, {0, 0}).code({1, 2, 3}).patchTable(0, {{2, 1}});
             return f;
         },
         "patch table operand at 0002 lies beyond the end of the code (3 bytes)"},
        {"patch pair cut after its delta",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.defineClass(1, n, 0, {0, 0}, {0, 0}).code({1, 2, 3}).chunk("PT", 0, {u16(0), u16(1)});
             return f;
         },
         "Corrupted PT chunk entry"},
        {"search path with ..",
         [](const std::string& n) {
             ClassFileBuilder f;
             // Search path entries are checked one by one; the valid Include does not save the
             // entry that leaves the program directory.
             f.searchPath("Include;../outside").defineClass(1, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "search path entry \"../outside/\" is not a game folder"},
        {"absolute search path",
         [](const std::string& n) {
             ClassFileBuilder f;
             f.searchPath("/etc").defineClass(1, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "search path entry \"/etc/\" is not a game folder"},
        {"constant IDs and values disagree",
         [](const std::string& n) {
             ClassFileBuilder f;
             // Two IDs are given but only one value, so the chunk is rejected rather than padded.
             f.defineClass(1, n, 0, {0, 0}, {0, 0}).intConstants({0, 1}, {5});
             return f;
         },
         "2 integer constant IDs but 1 values"},
        {"not a class file",
         [](const std::string& n) {
             // The builder's version 2.0 is newer than the reader's major version 1.
             ClassFileBuilder f(2, 0);
             f.defineClass(1, n, 0, {0, 0}, {0, 0});
             return f;
         },
         "VMF file version 2.0 is newer than 1"},
    };
    // Each failing case must also leave the search path at its default.
    for (const BadCase& c : cases) {
        const std::string name = nextName();
        LogCapture log;
        EXPECT_EQ(loadVariant(c.make(name), name), VmCodeManager::LOAD_FAILED) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << "\n" << log.text();
        EXPECT_TRUE(log.contains("VmCodeManager::loadClass(" + name + ", Vehicles/" + name + ".vmf) couldn't load"))
            << c.what;
        EXPECT_EQ(manager().getSearchPath(), DefaultPath) << c.what;
    }
}

} // namespace
} // namespace vmtest

namespace vmtest {
namespace {

// Header lines the chunk library refuses (it throws for some of them) fail the load only.
TEST_F(CorruptClassFileTest, BrokenHeaderLinesFailTheLoad)
{
    // Raw header text is written directly, without the builder, so malformed headers and an empty
    // file can be produced.
    const char* const headers[] = {
        "CHUFF/VMF:V1.2,S6,T2,T3.2,L5.1\n", // the type field given twice
        "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1",   // no line end
        "CHUFF/XYZ:V1.2,S5,T2,L2.2,N4.1\n", // another file type
        "CHUFF/VMF:V9.0,S5,T2,L2.2,N4.1\n", // a newer major version
        "",
    };
    for (const char* header : headers) {
        const std::string name = nextName();
        const std::string path = programDirectory() + "/Vehicles/" + name + ".vmf";
        // The directory is created in case no earlier write in this test made it.
        std::filesystem::create_directories(programDirectory() + "/Vehicles");
        {
            std::ofstream out(path, std::ios::binary);
            out << header;
        }
        // Logging is silenced because the chunk library's messages for these headers are not
        // checked; only the result code is.
        ErrorLog::setFilter("");
        const int32_t result = load(name);
        ErrorLog::setFilter("e");
        std::remove(path.c_str());
        EXPECT_EQ(result, VmCodeManager::LOAD_FAILED) << header;
    }
    // Headers that fail before any chunk is read must not disturb the search path either.
    EXPECT_EQ(manager().getSearchPath(), DefaultPath);
}

} // namespace
} // namespace vmtest
