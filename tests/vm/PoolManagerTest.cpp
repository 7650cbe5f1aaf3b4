#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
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

// A case's name as a test name.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sequences, PoolSequence, testing::ValuesIn(kSequences), caseName<SequenceCase>);

// The placement rule written the plain way: blocks in address order; free blocks listed by
// offset (an empty block before a longer one at the same offset, ties in the order listed),
// the first listed block of exactly the size taken, else the first larger one split at its
// front; a freed block merges with free neighbours and is listed anew; handles are the lowest
// free ones. Long random runs must place every block where the pool does.
class ReferencePool {
public:
    explicit ReferencePool(int32_t size) : mBlocks{{0, size, 0}}, mOwners{0}, mIds{0} { list(0); }

    PoolReference allocate(int32_t n)
    {
        int32_t id = -1;
        for (int32_t free : mFree)
            if (id < 0 && block(free).length == n)
                id = free;
        for (int32_t free : mFree)
            if (id < 0 && block(free).length > n)
                id = free;
        if (id < 0)
            return 0;
        unlist(id);
        std::size_t at = place(id);
        if (mBlocks[at].length > n) {
            mBlocks.insert(mBlocks.begin() + static_cast<std::ptrdiff_t>(at), {mBlocks[at].offset, n, 0});
            mOwners.insert(mOwners.begin() + static_cast<std::ptrdiff_t>(at), 0);
            mIds.insert(mIds.begin() + static_cast<std::ptrdiff_t>(at), mNextId++);
            mBlocks[at + 1].offset += n;
            mBlocks[at + 1].length -= n;
            list(id);
        }
        PoolReference pr = 1;
        while (std::find(mOwners.begin(), mOwners.end(), pr) != mOwners.end())
            ++pr;
        mBlocks[at].refcount = 1;
        mOwners[at] = pr;
        return pr;
    }

    void release(PoolReference pr)
    {
        auto at = static_cast<std::size_t>(std::find(mOwners.begin(), mOwners.end(), pr) - mOwners.begin());
        mBlocks[at].refcount = 0;
        mOwners[at] = 0;
        if (at + 1 < mBlocks.size() && mBlocks[at + 1].refcount == 0) {
            unlist(mIds[at + 1]);
            mBlocks[at].length += mBlocks[at + 1].length;
            erase(at + 1);
        }
        if (at > 0 && mBlocks[at - 1].refcount == 0) {
            unlist(mIds[at - 1]);
            mBlocks[at - 1].length += mBlocks[at].length;
            erase(at);
            --at;
        }
        list(mIds[at]);
    }

    const std::vector<Block>& blocks() const { return mBlocks; }
    // The handle of each block (0: free).
    const std::vector<PoolReference>& owners() const { return mOwners; }

private:
    std::size_t place(int32_t id) const
    {
        return static_cast<std::size_t>(std::find(mIds.begin(), mIds.end(), id) - mIds.begin());
    }
    const Block& block(int32_t id) const { return mBlocks[place(id)]; }
    std::pair<int32_t, bool> key(int32_t id) const { return {block(id).offset, block(id).length > 0}; }
    void list(int32_t id)
    {
        auto at = mFree.begin();
        while (at != mFree.end() && !(key(id) < key(*at)))
            ++at;
        mFree.insert(at, id);
    }
    void unlist(int32_t id) { mFree.erase(std::find(mFree.begin(), mFree.end(), id)); }
    void erase(std::size_t at)
    {
        mBlocks.erase(mBlocks.begin() + static_cast<std::ptrdiff_t>(at));
        mOwners.erase(mOwners.begin() + static_cast<std::ptrdiff_t>(at));
        mIds.erase(mIds.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::vector<Block> mBlocks;
    std::vector<PoolReference> mOwners;
    std::vector<int32_t> mIds; // a name for each block that stays with it
    std::vector<int32_t> mFree;
    int32_t mNextId = 1;
};

TEST(PoolManager, RandomRunsPlaceBlocksByTheRule)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        PoolManager pool(kSize);
        ReferencePool expected(kSize);
        std::vector<PoolReference> live;
        for (int32_t step = 0; step < 400; ++step) {
            if (live.empty() || random() % 5 < 3) {
                const auto n = static_cast<int32_t>(random() % 3 == 0 ? random() % 3 : random() % 12);
                const PoolReference pr = pool.tryAllocate(n);
                ASSERT_EQ(pr, expected.allocate(n)) << "seed " << seed << " step " << step;
                if (pr != 0)
                    live.push_back(pr);
            } else {
                const std::size_t at = random() % live.size();
                ASSERT_TRUE(pool.release(live[at]));
                expected.release(live[at]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            }
            const auto blocks = pool.blocks();
            ASSERT_EQ(blocks.size(), expected.blocks().size()) << "seed " << seed << " step " << step;
            for (std::size_t i = 0; i < blocks.size(); ++i)
                ASSERT_TRUE(expected.blocks()[i] == blocks[i])
                    << "seed " << seed << " step " << step << " block " << i << ": " << blocks[i].offset
                    << "/" << blocks[i].length << "/" << blocks[i].refcount << ", expected "
                    << expected.blocks()[i].offset << "/" << expected.blocks()[i].length;
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (expected.owners()[i] != 0) {
                    ASSERT_EQ(pool.getOffset(expected.owners()[i]), blocks[i].offset);
                }
            }
        }
    }
}

// A pool's block list as (offset, length, count) triples, to compare two pools' lists.
std::vector<std::vector<int32_t>> blockList(const PoolManager& pool)
{
    std::vector<std::vector<int32_t>> out;
    for (const auto& b : pool.blocks())
        out.push_back({b.offset, b.length, b.refcount});
    return out;
}

// Blocks set aside instead of freed, then taken back by allocations of their length or
// freed before anything else: handles, offsets, used cells and the block list are those of
// the plain frees and allocations, on runs where blocks mostly come and go at the top
// (frame objects, nested calls) but sometimes leave holes below or free a lower handle.
TEST(PoolManager, RetiredBlocksComeBackAsTheFreeAndAllocationWouldGiveThem)
{
    int32_t takenBack = 0;
    int32_t deepest = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        PoolManager plain(kSize);
        PoolManager pool(kSize);
        std::vector<PoolReference> live;
        std::vector<int32_t> lengths; // of the blocks freed, newest last
        int32_t retired = 0;
        for (int32_t step = 0; step < 600; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            if (live.empty() || random() % 2 == 0) {
                const auto n = static_cast<int32_t>(
                    random() % 4 != 0 && !lengths.empty() ? lengths.back() : random() % 5);
                if (!lengths.empty())
                    lengths.pop_back();
                int32_t plainOffset = -1;
                const PoolReference expected = plain.tryAllocateTop(n, plainOffset);
                int32_t offset = -1;
                PoolReference pr = pool.hasRetired() ? pool.takeBack(n, offset) : 0;
                if (pr != 0) {
                    ++takenBack;
                    --retired;
                } else {
                    pr = pool.tryAllocateTop(n, offset);
                    retired = 0;
                }
                ASSERT_EQ(pr, expected) << where;
                if (pr != 0) {
                    ASSERT_EQ(offset, plainOffset) << where;
                    live.push_back(pr);
                }
            } else {
                // Mostly the newest block, as returns free frame objects.
                const std::size_t at = random() % 6 != 0 ? live.size() - 1 : random() % live.size();
                lengths.push_back(plain.getLength(live[at]));
                ASSERT_TRUE(plain.release(live[at]));
                pool.retire(live[at]);
                deepest = std::max(deepest, ++retired);
                EXPECT_FALSE(pool.isAllocated(live[at])) << where;
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(pool.getUsed(), plain.getUsed()) << where;
            if (!pool.hasRetired() || random() % 8 == 0) {
                pool.settleRetired();
                retired = 0;
                ASSERT_EQ(blockList(pool), blockList(plain)) << where;
            }
        }
    }
    // Taken back many times, also from several blocks set aside.
    EXPECT_GT(takenBack, 500);
    EXPECT_GE(deepest, 4);
}

// Where the plain frees and allocation would not give the newest block back as it was, it is
// not taken back: a lower handle is free, a free block lies below (the free would merge with
// it, or the allocation fill it), the only free block above is empty (the allocation would
// take that block's record), or the length differs.
TEST(PoolManager, RetiredBlocksStayFreedWhereTheAllocationWouldDiffer)
{
    // Steps: n >= 0 allocates n cells, -k releases the block of the k-th allocation.
    const struct {
        const char* name;
        std::vector<int32_t> steps;
        std::vector<int32_t> retired; // allocations whose blocks are set aside, in turn
        int32_t length;               // then allocated
    } cases[] = {
        {"lower handle free", {10, 10, 2, -1}, {3}, 2},
        {"free block just below", {10, 2, -1, 4, 7, -4}, {2}, 2},
        {"hole further below", {10, 3, 2, -1, 4, 7, -5}, {3}, 2},
        {"empty free block above", {98, 1, 0, 1, -3}, {2}, 1},
        {"another length", {10, 2}, {2}, 3},
        {"newest with the higher handle", {10, 2, 3, -2, 5, 2, -4}, {3, 5}, 2},
        {"newest with the higher handle, both above the search's start",
         {1, 1, 4, 1, 3, -1, 2, -3, -5, 4, 1, 3}, {6, 9}, 3},
    };
    for (const auto& c : cases) {
        PoolManager plain(kSize);
        PoolManager pool(kSize);
        std::vector<PoolReference> handles;
        for (const int32_t step : c.steps) {
            if (step >= 0) {
                handles.push_back(pool.tryAllocate(step));
                ASSERT_EQ(plain.tryAllocate(step), handles.back()) << c.name;
            } else {
                const PoolReference pr = handles[static_cast<std::size_t>(-step - 1)];
                ASSERT_TRUE(pool.release(pr));
                ASSERT_TRUE(plain.release(pr));
            }
        }
        for (const int32_t k : c.retired) {
            const PoolReference pr = handles[static_cast<std::size_t>(k - 1)];
            pool.retire(pr);
            ASSERT_TRUE(plain.release(pr));
        }
        int32_t offset = -1;
        EXPECT_EQ(pool.takeBack(c.length, offset), 0) << c.name;
        EXPECT_EQ(pool.tryAllocate(c.length), plain.tryAllocate(c.length)) << c.name;
        EXPECT_EQ(blockList(pool), blockList(plain)) << c.name;
    }
}

// The only free block (where frame objects come and go at the top of the used cells): the
// front of it, all of it on an exact fit, nothing when too short; an empty one is an exact fit
// for an empty block only.
TEST(PoolManager, TheOnlyFreeBlockFitsByTheRule)
{
    PoolManager pool(kSize);
    const PoolReference low = pool.tryAllocate(40);
    const PoolReference empty = pool.tryAllocate(0);
    const auto before = pool.blocks();
    EXPECT_EQ(pool.tryAllocate(61), 0);
    EXPECT_EQ(pool.blocks().size(), before.size());
    const PoolReference high = pool.tryAllocate(60);
    EXPECT_EQ(pool.getOffset(high), 40);
    EXPECT_EQ(pool.getUsed(), kSize);
    EXPECT_EQ(pool.tryAllocate(1), 0);
    EXPECT_EQ(pool.tryAllocate(0), 0);

    // The empty block between two used ones is the only free block once released.
    ASSERT_TRUE(pool.release(empty));
    EXPECT_EQ(pool.tryAllocate(1), 0);
    const PoolReference again = pool.tryAllocate(0);
    EXPECT_EQ(again, empty);
    EXPECT_EQ(pool.getOffset(again), 40);
    EXPECT_EQ(pool.blocks().size(), 3u);

    // Blocks freed before the only free block join it, down to one block of all cells.
    ASSERT_TRUE(pool.release(high));
    ASSERT_TRUE(pool.release(again));
    ASSERT_TRUE(pool.release(low));
    EXPECT_EQ(pool.blocks().size(), 1u);
    EXPECT_EQ(pool.tryAllocate(100), low);
    EXPECT_EQ(pool.getUsed(), kSize);
}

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

// Long random runs in the shapes that scripts give a heap: frames taken and given back
// last-in first-out (a return often followed by a call of the same size), strings that grow by
// a cell now and then and replace the last one, long-lived blocks of many sizes freed in random
// order (holes everywhere, empty blocks among them), some of them held more than once, and
// last references given back through both ways of releasing. Every block, handle, count and
// failed allocation must be as the plain rule has them: the frees that fold a block into a
// free neighbour in place, the general merges and the allocations after them alike.
struct ShapeRun {
    const char* name;
    int32_t heap;
    uint32_t seeds;
    int32_t steps;
    int32_t fillTo;     // cells of long-lived blocks made first, before 25 of them go again
    int32_t mostFrames; // the deepest stack of frames
    int32_t mostText;   // the longest string, in cells
    uint32_t growOneIn; // a string grows by a cell once in so many appends
    std::size_t mostLive;
    int32_t largest;    // the largest long-lived block, in cells
    int32_t checkEvery; // steps between whole checks
};

// Test logs name a run rather than dump its bytes.
void PrintTo(const ShapeRun& run, std::ostream* out)
{
    *out << run.name;
}

const ShapeRun kShapeRuns[] = {
    {"a machine's heap", 16384, 4, 3000, 0, 40, 300, 8, 600, 200, 7},
    {"a nearly full heap", 700, 6, 2500, 660, 30, 60, 4, 200, 12, 1},
};

class PoolShapes : public testing::TestWithParam<ShapeRun> {};

TEST_P(PoolShapes, PlaceBlocksByTheRule)
{
    const ShapeRun& run = GetParam();
    for (uint32_t seed = 1; seed <= run.seeds; ++seed) {
        std::mt19937 random(seed);
        PoolManager pool(run.heap);
        ReferencePool expected(run.heap);
        std::vector<PoolReference> live;   // long-lived blocks
        std::vector<PoolReference> frames; // a stack of frames
        std::vector<int32_t> counts(1, 0); // by handle: the references held
        PoolReference text = 0;
        int32_t textCells = 1;
        int32_t step = 0;
        const auto check = [&] {
            const auto blocks = pool.blocks();
            ASSERT_EQ(blocks.size(), expected.blocks().size()) << "seed " << seed << " step " << step;
            int32_t used = 0;
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                const Block& want = expected.blocks()[i];
                ASSERT_TRUE(want.offset == blocks[i].offset && want.length == blocks[i].length &&
                            (want.refcount == 0) == (blocks[i].refcount == 0))
                    << "seed " << seed << " step " << step << " block " << i << ": " << blocks[i].offset << "/"
                    << blocks[i].length << ", expected " << want.offset << "/" << want.length;
                if (const PoolReference owner = expected.owners()[i]; owner != 0) {
                    ASSERT_EQ(pool.getOffset(owner), blocks[i].offset);
                    ASSERT_EQ(pool.getRefcount(owner), counts[static_cast<std::size_t>(owner)]);
                    used += blocks[i].length;
                }
            }
            ASSERT_EQ(pool.getUsed(), used);
        };
        const auto allocate = [&](int32_t n) {
            const PoolReference pr = pool.tryAllocate(n);
            EXPECT_EQ(pr, expected.allocate(n)) << "allocate " << n << " seed " << seed << " step " << step;
            if (pr != 0) {
                if (static_cast<std::size_t>(pr) >= counts.size())
                    counts.resize(static_cast<std::size_t>(pr) + 1, 0);
                counts[static_cast<std::size_t>(pr)] = 1;
            }
            return pr;
        };
        // Drops every reference to the block, the last one through either way.
        const auto release = [&](PoolReference pr) {
            int32_t& count = counts[static_cast<std::size_t>(pr)];
            for (; count > 1; --count)
                EXPECT_FALSE(pool.release(pr));
            if (random() % 2 == 0)
                EXPECT_TRUE(pool.release(pr));
            else
                pool.releaseLast(pr);
            count = 0;
            expected.release(pr);
        };
        const auto releaseLive = [&] {
            const std::size_t at = random() % live.size();
            release(live[at]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        };
        while (pool.getUsed() < run.fillTo)
            if (const PoolReference pr = allocate(static_cast<int32_t>(random() % 9)))
                live.push_back(pr);
        for (int32_t i = 0; i < 25 && run.fillTo > 0 && !live.empty(); ++i)
            releaseLive();
        for (; step < run.steps; ++step) {
            const uint32_t kind = random() % 12;
            if (kind < 5) { // a call, or a return and often a call of the same size
                const auto size = static_cast<int32_t>(random() % 8 == 0 ? random() % 3 : 2 + random() % 6);
                if (static_cast<int32_t>(frames.size()) < run.mostFrames && (frames.empty() || random() % 2 == 0)) {
                    if (const PoolReference pr = allocate(size))
                        frames.push_back(pr);
                } else {
                    const int32_t length = pool.getLength(frames.back());
                    release(frames.back());
                    frames.pop_back();
                    if (random() % 2 == 0)
                        if (const PoolReference pr = allocate(length))
                            frames.push_back(pr);
                }
            } else if (kind < 8) { // s = s & "x": a one-cell string, the longer copy, both old ones go
                const PoolReference x = allocate(1);
                if (random() % run.growOneIn == 0)
                    ++textCells;
                if (textCells > run.mostText)
                    textCells = 1;
                const PoolReference longer = allocate(textCells);
                if (x != 0)
                    release(x);
                if (longer != 0) {
                    if (text != 0)
                        release(text);
                    text = longer;
                }
            } else if (kind < 9 && !live.empty()) { // one more reference to a block
                const PoolReference pr = live[random() % live.size()];
                pool.addRef(pr);
                ++counts[static_cast<std::size_t>(pr)];
            } else if (live.size() < run.mostLive && (live.empty() || random() % 2 == 0)) {
                const uint32_t size = random() % 10;
                const auto n = static_cast<int32_t>(size < 2 ? 0 : size < 8 ? random() % 12 : random() % (run.largest + 1));
                if (const PoolReference pr = allocate(n))
                    live.push_back(pr);
            } else {
                releaseLive();
            }
            if (testing::Test::HasFailure())
                return;
            if (step % run.checkEvery == 0 || step > run.steps - 100)
                check();
        }
        // Everything given back leaves one free block.
        for (PoolReference pr : live)
            release(pr);
        for (PoolReference pr : frames)
            release(pr);
        if (text != 0)
            release(text);
        check();
        ASSERT_EQ(pool.blocks().size(), 1u) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PoolShapes, testing::ValuesIn(kShapeRuns), caseName<ShapeRun>);

} // namespace
