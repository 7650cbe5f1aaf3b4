#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "ForgedReference.h"
#include "LogCapture.h"
#include "TestMachine.h"
#include "vm/VmClass.h"
#include "vm/VmException.h"

namespace {

TEST(VmHeap, FreshHeapIsOneFreeBlock)
{
    TestMachine vm;
    EXPECT_EQ(vm.getHeap().getSize(), 16384);
    EXPECT_EQ(vm.used(), 0);
    const auto blocks = vm.getHeap().getPool().blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].length, 16384);
}

TEST(VmHeap, StringBlockSizes)
{
    TestMachine vm;
    struct Case {
        const char* text;
        int32_t cells;
    };
    // (n + 1) / 8 + 1 cells: always room for the terminator.
    for (const Case& c : {Case{"", 1}, Case{"123456", 1}, Case{"1234567", 2},
                          Case{"12345678", 2}, Case{"123456789012345", 3},
                          Case{"1234567890123456", 3}}) {
        VmData s(vm, c.text);
        EXPECT_EQ(s.size(), c.cells) << c.text;
        EXPECT_EQ(s.getStringCapacity(), 8 * c.cells - 1) << c.text;
        EXPECT_STREQ(s.c_str(), c.text);
        const char* bytes = vm.getHeap().getChars(s);
        for (int32_t i = static_cast<int32_t>(std::strlen(c.text)); i < 8 * c.cells; ++i)
            EXPECT_EQ(bytes[i], 0) << c.text << " byte " << i;
    }
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, OutOfMemoryIsAnInternalError)
{
    TestMachine vm;
    VmData big(vm, VMARRAY, 16000);
    LogCapture log;
    try {
        VmData more(vm, VMARRAY, 1000);
        FAIL() << "allocation beyond the heap succeeded";
    } catch (const VmInternalError& e) {
        EXPECT_NE(std::string(e.getMessage()).find("0 < pr && pr <="), std::string::npos);
    }
    EXPECT_TRUE(log.contains("Out of memory in VM Heap."));
    EXPECT_EQ(vm.used(), 16000) << "the failed allocation left nothing behind";
}

TEST(VmHeap, NegativeSizesAndCellIndexesAreInternalErrors)
{
    TestMachine vm;
    EXPECT_THROW(VmData(vm, VMARRAY, -1), VmInternalError);
    EXPECT_THROW(vm.getHeap().allocate(-5), VmInternalError);
    EXPECT_THROW(vm.getHeap().getCell(16384), VmInternalError);
    EXPECT_THROW(vm.getHeap().getCell(-1), VmInternalError);
}

TEST(VmHeap, PoolIndexesReachOnlyCellsThatHoldValues)
{
    TestMachine vm;
    VmData live(vm, VMARRAY, 1);
    int32_t stale = 0;
    {
        VmData gone(vm, VMARRAY, 2);
        stale = gone.getPoolIndex();
    }
    VmData ref(stale);
    ref.setPoolIndex(vm.getID());
    EXPECT_THROW(VmData(5).storeToPoolIndex(ref), VmInternalError) << "a free cell";

    // The freed cells now hold characters that spell a reference to the live array.
    VmData text(vm, "0123456789abcde");
    ASSERT_EQ(text.getPoolIndex(), stale);
    spellArrayReference(text, static_cast<int16_t>(vm.getID()), live.getInt());
    VmData copy;
    EXPECT_THROW(copy.loadFromPoolIndex(ref), VmInternalError);
    EXPECT_THROW(VmData(5).storeToPoolIndex(ref), VmInternalError);
    EXPECT_EQ(vm.refcount(live), 1) << "no reference forged, none released";
    EXPECT_TRUE(copy.isNull());
}

TEST(VmHeap, CopiedStringCountedTwiceFreedOnce)
{
    TestMachine vm;
    {
        VmData a(vm, "text");
        VmData b(a);
        EXPECT_EQ(vm.refcount(a), 2);
        b = VmData();
        EXPECT_EQ(vm.refcount(a), 1);
        EXPECT_EQ(vm.used(), 1);
    }
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, ArrayOfStringsHoldsDistinctBlocks)
{
    TestMachine vm;
    {
        VmData a(vm, VMARRAY, 3, VmType(VMSTRING));
        EXPECT_EQ(vm.used(), 3 + 3);
        EXPECT_NE(a[0].getInt(), a[1].getInt());
        EXPECT_NE(a[1].getInt(), a[2].getInt());
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(a[i].isa(VMSTRING));
            EXPECT_EQ(vm.refcount(a[i]), 1);
            EXPECT_STREQ(a[i].c_str(), "");
        }
    }
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, ArrayElementTypes)
{
    TestMachine vm;
    VmData ints(vm, VMARRAY, 2, VmType(VMINT));
    VmData floats(vm, VMARRAY, 2, VmType(VMFLOAT));
    VmData others(vm, VMARRAY, 2, VmType(static_cast<int16_t>(5)));
    EXPECT_TRUE(ints[1].isa(VMINT));
    EXPECT_TRUE(floats[1].isa(VMFLOAT));
    EXPECT_EQ(floats[1].getFloat(), 0.0f);
    EXPECT_TRUE(others[1].isNull());
}

TEST(VmHeap, ReleaseIsRecursive)
{
    TestMachine vm;
    {
        VmData outer(vm, VMARRAY, 2);
        outer[0] = VmData(vm, VMARRAY, 3);
        outer[0][1] = VmData(vm, "deep");
        outer[1] = VmData(vm, "x");
        EXPECT_EQ(vm.used(), 2 + 3 + 1 + 1);
    }
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, CycleIsNotFreed)
{
    TestMachine vm;
    {
        VmData a(vm, VmType(static_cast<int16_t>(7)), 1);
        VmData b(vm, VmType(static_cast<int16_t>(7)), 1);
        a[0] = b;
        b[0] = a;
    }
    EXPECT_EQ(vm.used(), 2) << "objects that refer to each other stay until the machine goes";
    EXPECT_TRUE(vm.mDestroyed.empty());
}

TEST(VmHeap, DestroyRunsBeforeCellsAreReleasedAndBlockStaysAllocated)
{
    TestMachine vm;
    const VmType cls(static_cast<int16_t>(3));
    VmData obj(vm, cls, 2);
    obj[0] = VmData(vm, "field");
    const int32_t handle = obj.getInt();
    bool checked = false;
    vm.mOnDestroy = [&](const VmData& object) {
        // Still intact: the block is allocated and its fields hold their values.
        EXPECT_EQ(object.getInt(), handle);
        EXPECT_EQ(vm.getHeap().getRefcount(object), 1);
        EXPECT_STREQ(object[0].c_str(), "field");
        // Releases made by the destroy method cannot merge the dying block away.
        VmData scratch(vm, VMARRAY, 4);
        checked = true;
    };
    obj = VmData();
    EXPECT_TRUE(checked);
    EXPECT_EQ(vm.mDestroyed, std::vector<int32_t>{handle});
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, NestedObjectsAreDestroyedParentFirst)
{
    TestMachine vm;
    const VmType cls(static_cast<int16_t>(3));
    VmData parent(vm, cls, 1);
    parent[0] = VmData(vm, cls, 0);
    const int32_t parentHandle = parent.getInt();
    const int32_t childHandle = parent[0].getInt();
    parent.setInt(5);
    EXPECT_EQ(vm.mDestroyed, (std::vector<int32_t>{parentHandle, childHandle}));
    EXPECT_TRUE(parent.isa(VMINT));
    EXPECT_EQ(parent.getVmID(), 0);
    EXPECT_EQ(vm.used(), 0);
}

TEST(VmHeap, DestroyThatKeepsTheObjectLeavesItIntact)
{
    TestMachine vm;
    const VmType cls(static_cast<int16_t>(3));
    VmData keeper;
    VmData obj(vm, cls, 1);
    obj[0] = VmData(7);
    vm.mOnDestroy = [&](const VmData& object) { keeper = object; };
    obj = VmData();
    EXPECT_EQ(vm.refcount(keeper), 1);
    EXPECT_EQ(static_cast<int32_t>(keeper[0]), 7);
}

TEST(VmHeap, LongChainReleasesWithoutDeepRecursion)
{
    TestMachine vm;
    {
        VmData head(vm, VMARRAY, 1);
        VmData* last = &head;
        VmData node;
        for (int i = 0; i < 16000; ++i) {
            (*last)[0] = VmData(vm, VMARRAY, 1);
            node = (*last)[0];
            last = &node;
        }
        node = VmData();
        EXPECT_EQ(vm.used(), 16001);
    }
    EXPECT_EQ(vm.used(), 0);
}

} // namespace

namespace {

// Objects made in place start as their class's fields say, also after the fields change.
TEST(VmHeap, ObjectsMadeInPlaceFollowTheirClassFields)
{
    TestMachine vm;
    VmClass cls(nullptr);
    cls.addField(0, "i", VmField(VMINT, 0));
    cls.addField(1, "f", VmField(VMFLOAT, 0));
    VmData* cells = nullptr;
    const int32_t used = vm.used();
    const PoolReference first = vm.getHeap().tryAllocateObject(cls, cells);
    ASSERT_NE(first, 0);
    EXPECT_EQ(vm.getHeap().getPool().getLength(first), 2);
    EXPECT_TRUE(cells[0].isa(VMINT));
    EXPECT_TRUE(cells[1].isa(VMFLOAT));

    cls.addField(2, "o", VmField(VMUNKNOWN, 0));
    const PoolReference second = vm.getHeap().tryAllocateObject(cls, cells);
    ASSERT_NE(second, 0);
    EXPECT_EQ(vm.getHeap().getPool().getLength(second), 3);
    EXPECT_TRUE(cells[2].isNull());
    // A field changed in the table itself.
    cls.getFields()[0] = VmField(VMSTRING, 0);
    EXPECT_EQ(vm.getHeap().tryAllocateObject(cls, cells), 0) << "a string field needs a string of its own";
    EXPECT_EQ(vm.used(), used + 5);
}

} // namespace

namespace {

// The free of a frame object on the interpreter's return: the references it holds are counted
// down and the block is freed, its cells no values any more. Where a reference is the last of
// its block (also when it appears twice for a count of two), names another machine's block, or
// the object itself is held elsewhere, nothing changes: the general path takes over.
TEST(VmHeap, FastFreeOfAnObjectCountsItsReferencesDownOrChangesNothing)
{
    TestMachine vm;
    TestMachine other("OtherVM");
    VmHeap& heap = vm.getHeap();
    const VmType objectType(static_cast<int16_t>(7));
    VmData held(vm, "kept");
    {
        // The object's one reference goes with its block: its holder is never destroyed.
        alignas(VmData) unsigned char holder[sizeof(VmData)];
        VmData& object = *new (holder) VmData(vm, objectType, 3);
        object[0] = held;
        object[1] = VmData(5);
        const int32_t offset = heap.getOffset(object);
        const int32_t used = vm.used();
        ASSERT_TRUE(heap.fastFreeObject(object));
        EXPECT_EQ(vm.refcount(held), 1);
        EXPECT_EQ(vm.used(), used - 3);
        EXPECT_EQ(heap.fastCell(offset), nullptr);
        EXPECT_EQ(heap.fastCell(offset + 1), nullptr);
    }
    struct Case {
        const char* name;
        std::function<void(VmData& object)> fill;
    };
    const std::vector<Case> cases = {
        {"the last reference of a string, after one counted down",
         [&](VmData& object) {
             object[0] = held;
             object[2] = VmData(vm, "only");
         }},
        {"one block twice with a count of two",
         [&](VmData& object) {
             VmData twice(vm, "twice");
             object[0] = twice;
             object[1] = twice;
         }},
        {"another machine's block", [&](VmData& object) { object[1] = VmData(other, "theirs"); }},
        {"an object held twice", [&](VmData& object) { object[0] = object; }},
    };
    for (const Case& c : cases) {
        VmData object(vm, objectType, 3);
        c.fill(object);
        // The count of each block of this machine that a cell names.
        const auto counts = [&] {
            std::vector<int32_t> out;
            for (int32_t i = 0; i < 3; ++i) {
                const VmData& cell = object[i];
                out.push_back(cell.holdsReference() && cell.getVmID() == vm.getID() ? vm.refcount(cell) : 0);
            }
            return out;
        };
        const std::vector<int32_t> before = counts();
        const int32_t used = vm.used();
        const int32_t objectCount = vm.refcount(object);
        const int32_t heldCount = vm.refcount(held);
        EXPECT_FALSE(heap.fastFreeObject(object)) << c.name;
        EXPECT_EQ(vm.used(), used) << c.name;
        EXPECT_EQ(vm.refcount(object), objectCount) << c.name;
        EXPECT_EQ(vm.refcount(held), heldCount) << c.name;
        EXPECT_EQ(counts(), before) << c.name;
        if (object[0].getInt() == object.getInt())
            object[0] = VmData(); // break the cycle so that the object goes
    }
    EXPECT_EQ(vm.refcount(held), 1);
}

// An object freed by the fast free lends its block to the next object made of its length;
// any other change of the heap frees it first. Handles, offsets, used cells and blocks are
// those of the plain free and allocation throughout.
TEST(VmHeap, FastFreedObjectsComeBackAsThePlainFreeAndAllocationGiveThem)
{
    TestMachine fast;
    TestMachine plain("PlainVM");
    VmClass three(nullptr);
    VmClass two(nullptr);
    for (int32_t i = 0; i < 3; ++i)
        three.addField(i, "f" + std::to_string(i), VmField(VMINT, 0));
    for (int32_t i = 0; i < 2; ++i)
        two.addField(i, "f" + std::to_string(i), VmField(VMINT, 0));
    // A reference to an object by handle, as the interpreter's frames hold one; never
    // destroyed (each side frees it its own way).
    const auto referenceTo = [](TestMachine& vm, PoolReference pr) {
        auto bits = std::make_unique<unsigned char[]>(sizeof(VmData));
        const VmID id = vm.getID();
        const int16_t type = 7;
        std::memcpy(bits.get(), &id, 2);
        std::memcpy(bits.get() + 2, &type, 2);
        std::memcpy(bits.get() + 4, &pr, 4);
        return bits;
    };
    const auto make = [&](const VmClass& cls) {
        VmData* cells = nullptr;
        const PoolReference pr = fast.getHeap().tryAllocateObject(cls, cells);
        EXPECT_EQ(plain.getHeap().tryAllocateObject(cls, cells), pr);
        EXPECT_EQ(fast.used(), plain.used());
        return pr;
    };
    const auto free = [&](PoolReference pr) {
        const auto f = referenceTo(fast, pr);
        const auto p = referenceTo(plain, pr);
        EXPECT_TRUE(fast.getHeap().fastFreeObject(*reinterpret_cast<const VmData*>(f.get())));
        EXPECT_TRUE(plain.getHeap().release(*reinterpret_cast<const VmData*>(p.get())));
        EXPECT_EQ(fast.used(), plain.used());
    };
    const auto blockList = [](TestMachine& vm) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& b : vm.getHeap().getPool().blocks())
            out.push_back({b.offset, b.length, b.refcount});
        return out;
    };
    const auto sameBlocks = [&](const char* when) { EXPECT_EQ(blockList(fast), blockList(plain)) << when; };
    const PoolReference a = make(three);
    const PoolReference b = make(three);
    free(b);
    EXPECT_EQ(make(three), b) << "taken back";
    free(b);
    {
        VmData text(fast, "text"); // a string settles the free first
        VmData same(plain, "text");
        EXPECT_EQ(text.getInt(), same.getInt());
        sameBlocks("a string made");
    }
    const PoolReference c = make(three);
    free(c);
    const PoolReference chars = fast.getHeap().tryAllocateString("chars", 5);
    EXPECT_EQ(plain.getHeap().tryAllocateString("chars", 5), chars);
    sameBlocks("a string made by the interpreter's way");
    fast.getHeap().freeLastString(chars);
    plain.getHeap().freeLastString(chars);
    const PoolReference d = make(three);
    free(d);
    const PoolReference e = make(two); // another length
    sameBlocks("another length made");
    free(e);
    free(a); // below the freed one, which it settles
    const PoolReference f = make(two);
    sameBlocks("after the frees");
    free(f);
    sameBlocks("at the end");
    EXPECT_EQ(fast.used(), 0);
}

// Each size of object the fast free takes (up to eight cells without a loop, up to sixteen
// with one, more never): every reference counted down once, or, where a cell at either end
// holds the last reference of a block, every count as it was.
TEST(VmHeap, FastFreeChecksEveryCellOfEachSize)
{
    TestMachine vm;
    VmHeap& heap = vm.getHeap();
    const VmType objectType(static_cast<int16_t>(7));
    VmData held(vm, "kept");
    for (const int32_t size : {1, 2, 3, 8, 9, 16, 17}) {
        for (const int32_t lastAt : {-1, 0, size - 1}) {
            // Freed by hand where the fast free fails, never destroyed where it frees.
            alignas(VmData) unsigned char holder[sizeof(VmData)];
            VmData& object = *new (holder) VmData(vm, objectType, size);
            for (int32_t i = 0; i < size; ++i)
                object[i] = i == lastAt ? VmData(vm, "only") : held;
            const int32_t offset = heap.getOffset(object);
            const int32_t heldCount = vm.refcount(held);
            const int32_t used = vm.used();
            const bool frees = lastAt < 0 && size <= 16;
            ASSERT_EQ(heap.fastFreeObject(object), frees) << size << " cells, last at " << lastAt;
            if (frees) {
                EXPECT_EQ(vm.refcount(held), heldCount - size) << size;
                EXPECT_EQ(vm.used(), used - size) << size;
                for (int32_t i = 0; i < size; ++i)
                    EXPECT_EQ(heap.fastCell(offset + i), nullptr) << size << " cells, cell " << i;
                continue;
            }
            EXPECT_EQ(vm.refcount(held), heldCount) << size << " cells, last at " << lastAt;
            EXPECT_EQ(vm.used(), used) << size << " cells, last at " << lastAt;
            EXPECT_EQ(vm.refcount(object), 1);
            object.~VmData();
        }
    }
    EXPECT_EQ(vm.refcount(held), 1);
}

} // namespace
