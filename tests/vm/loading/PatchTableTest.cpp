/*
 * Tests loading and applying class-ID patch tables. PT chunks are read from builder-made class
 * files into per-type tables of (offset, class) pairs. A FixIDsMap is filled with old-to-new ID
 * changes per class. patchCode then rewrites the 16-bit operands that the table points at.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ClassFileBuilder.h"
#include "LogCapture.h"
#include "vm/PatchTable.h"

namespace vmtest {
namespace {

// Reads a file of "PT" chunks into the two tables; false when the read failed.
bool readPatchTables(const ClassFileBuilder& file, LoaderPatchTable* tables)
{
    std::istringstream in(file.bytes());
    ChuffReader reader;
    if (!reader.openStream(in, "VMF", 1, 2))
        return false;
    // Built before readAll and alive through it, so the PT chunks that readAll reads reach the
    // tables.
    PatchTableReader patches(reader, tables);
    return reader.readAll();
}

TEST(PatchTable, PairsAdvanceTheOffset)
{
    LoaderPatchTable tables[2];
    ClassFileBuilder file;
    // Each pair is a delta then a class. Class 0 only moves the offset: 10, then 10+0, then 16, so
    // {0,0} leaves no entry. In type 0, 0+5+1 gives {6,7}.
    file.patchTable(1, {{10, 3}, {0, 0}, {6, 3}})
        .patchTable(2, {{1, 1}}) // no such table: ignored
        .patchTable(1, {{4, 2}}) // appends, counting from 0 again
        .patchTable(0, {{0, 0}, {5, 0}, {1, 7}});
    LogCapture log;
    ErrorLog::setFilter("ev");
    ASSERT_TRUE(readPatchTables(file, tables));
    ErrorLog::setFilter("e");
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(static_cast<const Pairs&>(tables[1]), (Pairs{{10, 3}, {16, 3}, {4, 2}}));
    EXPECT_EQ(static_cast<const Pairs&>(tables[0]), (Pairs{{6, 7}}));
    // Offsets print in hex: 000a is 10, 0010 is 16.
    EXPECT_TRUE(log.contains("PT chunk: type 1\n  operand at 000a is for class 3\n  operand at 0010 is for class 3\n"));
    EXPECT_FALSE(log.contains("PT chunk: type 2"));
}

TEST(PatchTable, PairCutAfterItsDeltaFails)
{
    LoaderPatchTable tables[2];
    ClassFileBuilder file;
    // The chunk ends after a delta with no class after it.
    file.chunk("PT", 0, {u16(0), u16(4) + u16(1), u16(2)});
    LogCapture log;
    EXPECT_FALSE(readPatchTables(file, tables));
    EXPECT_TRUE(log.contains("Corrupted PT chunk entry"));
}

TEST(PatchTable, FixIDsMapKeepsOnlyClassesWithChanges)
{
    FixIDsMap map;
    EXPECT_FALSE(map.addPatch(1, 2)) << "no class opened";
    EXPECT_TRUE(map.openClass(3));
    // Opening a new class drops the open one if it recorded no patch.
    EXPECT_TRUE(map.openClass(4)); // 3 had no change: dropped
    EXPECT_TRUE(map.addPatch(5, 7));
    EXPECT_TRUE(map.addPatch(5, 7));
    // Repeating a pair succeeds; a second new ID for the same old ID fails.
    EXPECT_FALSE(map.addPatch(5, 8)) << "one old ID, two new ones";
    EXPECT_TRUE(map.openClass(3));
    EXPECT_FALSE(map.openClass(4)) << "4 kept its change";
    EXPECT_EQ(map.changeCount(), 1);
    EXPECT_EQ(map.lookup(4, 5), 7);
    EXPECT_EQ(map.lookup(4, 6), 6);
    EXPECT_EQ(map.lookup(9, 5), 5);
}

TEST(PatchTable, OperandsAreRewrittenLowByteFirst)
{
    FixIDsMap map;
    map.openClass(2);
    map.addPatch(0x0102, 0x0304);
    LoaderPatchTable table;
    table.emplace_back(1, 2);
    table.emplace_back(3, 2); // holds another ID: unchanged
    table.emplace_back(1, 5); // no entry for class 5
    // Bytes 1 and 2 read low byte first: 0x02,0x01 is 258, which becomes 0x0304 (772), stored as
    // 0x04,0x03.
    std::vector<uint8_t> code = {0x10, 0x02, 0x01, 0x02, 0x00};
    LogCapture log;
    ErrorLog::setFilter("eZ");
    EXPECT_TRUE(patchCode(code, table, map, "x.vmf"));
    ErrorLog::setFilter("e");
    EXPECT_EQ(code, (std::vector<uint8_t>{0x10, 0x04, 0x03, 0x02, 0x00}));
    EXPECT_TRUE(log.contains("Patching 0001: operand 258 to 772\n"));

    table.emplace_back(4, 2); // its second byte lies past the end
    const std::vector<uint8_t> before = code;
    // Index 5 is one past the five bytes, so patchCode fails and the code stays as it was.
    EXPECT_FALSE(patchCode(code, table, map, "x.vmf"));
    EXPECT_EQ(code, before);
}

} // namespace
} // namespace vmtest
