#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "vm/PoolManager.h"
#include "vm/VmException.h"

namespace {

// One step of an allocation sequence: allocate n cells (expecting a handle) or release a
// handle (expecting whether it freed the block).
struct Step {
    enum Kind { Allocate, Release } kind;
    int32_t value;    // cells to allocate, or the handle to release
    int32_t expected; // handle returned, or 1/0 for freed/kept
};

struct Block {
    int32_t offset, length, refcount;
    bool operator==(const PoolManager::BlockInfo& b) const
    {
        return offset == b.offset && length == b.length && refcount == b.refcount;
    }
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Block> blocks; // the block list afterwards, in address order
};

constexpr int32_t kSize = 100;
constexpr auto A = Step::Allocate;
constexpr auto R = Step::Release;

const std::vector<SequenceCase> kSequences = {
    {"fresh pool", {}, {{0, 100, 0}}},
    {"split at the front", {{A, 10, 1}, {A, 20, 2}}, {{0, 10, 1}, {10, 20, 1}, {30, 70, 0}}},
    {"exact fit takes the hole first",
     {{A, 10, 1}, {A, 20, 2}, {R, 1, 1}, {A, 10, 1}},
     {{0, 10, 1}, {10, 20, 1}, {30, 70, 0}}},
    {"smaller block splits the first larger hole",
     {{A, 10, 1}, {A, 20, 2}, {R, 1, 1}, {A, 5, 1}},
     {{0, 5, 1}, {5, 5, 0}, {10, 20, 1}, {30, 70, 0}}},
    {"exact fit found beyond a larger hole",
     {{A, 10, 1}, {A, 1, 2}, {A, 5, 3}, {A, 1, 4}, {R, 1, 1}, {R, 3, 1}, {A, 5, 1}},
     {{0, 10, 0}, {10, 1, 1}, {11, 5, 1}, {16, 1, 1}, {17, 83, 0}}},
    {"merge: middle, first, last",
     {{A, 10, 1}, {A, 20, 2}, {A, 30, 3}, {R, 2, 1}, {R, 1, 1}, {R, 3, 1}},
     {{0, 100, 0}}},
    {"merge: last, middle, first",
     {{A, 10, 1}, {A, 20, 2}, {A, 30, 3}, {R, 3, 1}, {R, 2, 1}, {R, 1, 1}},
     {{0, 100, 0}}},
    {"merge: first, last, middle",
     {{A, 10, 1}, {A, 20, 2}, {A, 30, 3}, {R, 1, 1}, {R, 3, 1}, {R, 2, 1}},
     {{0, 100, 0}}},
    {"lowest handle reused",
     {{A, 1, 1}, {A, 1, 2}, {A, 1, 3}, {R, 2, 1}, {A, 1, 2}, {A, 1, 4}},
     {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 96, 0}}},
    {"zero-length block", {{A, 0, 1}, {A, 3, 2}}, {{0, 0, 1}, {0, 3, 1}, {3, 97, 0}}},
    {"zero-length block freed between used ones",
     {{A, 2, 1}, {A, 0, 2}, {A, 2, 3}, {R, 2, 1}},
     {{0, 2, 1}, {2, 0, 0}, {2, 2, 1}, {4, 96, 0}}},
    {"whole pool", {{A, 100, 1}, {R, 1, 1}}, {{0, 100, 0}}},
};

class PoolSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(PoolSequence, BlocksAfterSequence)
{
    PoolManager pool(kSize);
    for (const Step& step : GetParam().steps) {
        if (step.kind == Step::Allocate)
            ASSERT_EQ(pool.allocate(step.value), step.expected) << "allocate " << step.value;
        else
            ASSERT_EQ(pool.release(step.value), step.expected != 0) << "release " << step.value;
    }
    const auto blocks = pool.blocks();
    ASSERT_EQ(blocks.size(), GetParam().blocks.size());
    int32_t used = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(GetParam().blocks[i] == blocks[i])
            << "block " << i << ": " << blocks[i].offset << "/" << blocks[i].length << "/"
            << blocks[i].refcount;
        if (blocks[i].refcount > 0)
            used += blocks[i].length;
    }
    EXPECT_EQ(pool.getUsed(), used);
}

INSTANTIATE_TEST_SUITE_P(Sequences, PoolSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SequenceCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(PoolManager, ReferenceCountsKeepTheBlockUntilTheLastRelease)
{
    PoolManager pool(kSize);
    const PoolReference pr = pool.allocate(4);
    pool.addRef(pr);
    EXPECT_EQ(pool.getRefcount(pr), 2);
    EXPECT_FALSE(pool.isLastReference(pr));
    EXPECT_FALSE(pool.release(pr));
    EXPECT_TRUE(pool.isLastReference(pr));
    EXPECT_TRUE(pool.release(pr));
    EXPECT_FALSE(pool.release(pr)) << "a free slot releases nothing";
}

TEST(PoolManager, OutOfCellsLogsAndGivesNoHandle)
{
    PoolManager pool(kSize);
    LogCapture log;
    EXPECT_EQ(pool.allocate(101), 0);
    EXPECT_TRUE(log.contains("Out of memory in VM Heap."));
    EXPECT_EQ(pool.allocate(-1), 0);
}

TEST(PoolManager, BadHandlesThrowInternalErrors)
{
    PoolManager pool(kSize);
    const PoolReference pr = pool.allocate(1);
    pool.release(pr);
    const std::string outside = "'0 < pr && pr <= static_cast<PoolReference>(mRefTableSize)'";
    const auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const VmInternalError& e) {
            return e.getMessage();
        }
        return "no exception";
    };
    EXPECT_EQ(message([&] { pool.getOffset(0); }), "File: vm/PoolManager Line: 49 " + outside);
    EXPECT_EQ(message([&] { pool.addRef(99); }), "File: vm/PoolManager Line: 43 " + outside);
    EXPECT_NE(message([&] { pool.getLength(pr); }).find("mRefTable[pr] != mBlocks.end()"),
              std::string::npos)
        << "a freed handle names no block";
}

} // namespace
