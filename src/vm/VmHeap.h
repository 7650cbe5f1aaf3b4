#pragma once
// A machine's fixed array of value cells, handed out in reference-counted blocks.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vm/PoolManager.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"
#include "vm/VmMachine.h"

class VmField;
template <class T>
class NameTable;

class VmHeap {
public:
    VmHeap(VmMachine& owner, int32_t cells);
    ~VmHeap();
    VmHeap(const VmHeap&) = delete;
    VmHeap& operator=(const VmHeap&) = delete;

    // A block of count null cells; throws VmInternalError when it cannot be had.
    PoolReference allocate(int32_t count);
    // The same, or 0 (nothing logged, nothing changed) when it cannot be had.
    PoolReference tryAllocate(int32_t count);
    // A new object of a class with these fields, its cells as they start (0, 0.0 or null),
    // made in place; 0 (nothing logged, nothing changed) where a field needs a string of its
    // own or the heap has no room.
    // The class's object template is made here on first use. cells is the new object's
    // first cell.
    PoolReference tryAllocateObject(const VmClass& cls, VmData*& cells);
    // A block of (length + 1) / 8 + 1 cells holding the text and its terminator.
    PoolReference allocateString(const char* text, std::size_t length);
    PoolReference allocateString(const std::string& text)
    {
        return allocateString(text.data(), text.size());
    }
    // The same, or 0 (nothing logged, nothing changed) when it cannot be had.
    PoolReference tryAllocateString(const char* text, std::size_t length);
    // A string block whose first length characters are fill.
    PoolReference allocateFilledString(std::size_t length, char fill);
    // The same, or 0 (nothing logged, nothing changed) when it cannot be had.
    PoolReference tryAllocateFilledString(std::size_t length, char fill);
    // A string block for length characters that the caller writes at once (zero beyond
    // them; chars points at the first), or 0 (nothing logged, nothing changed).
    PoolReference tryAllocateChars(std::size_t length, char*& chars);

    void addRef(const VmData& value);
    // Drops one reference of the value's block; frees the block with its contents
    // (recursively) when it was the last. True when the block was freed.
    bool release(const VmData& value);

    int32_t getOffset(const VmData& value) const;
    int32_t getLength(const VmData& value) const;
    int32_t getRefcount(const VmData& value) const;
    // The cell with an absolute index; throws VmInternalError outside the heap and for a
    // cell that holds no value (free, or characters of a string).
    VmData& getCell(int32_t index);
    VmData* getCells(const VmData& value);
    // The first cell of a live block.
    VmData* blockCells(PoolReference pr)
    {
        const PoolManager::BlockInfo* block = mPool.find(pr);
        return &mCells[block != nullptr ? block->offset : mPool.getOffset(pr)];
    }
    char* getChars(const VmData& value);
    // The characters of a live block.
    char* blockChars(const PoolManager::BlockInfo& block)
    {
        return reinterpret_cast<char*>(&mCells[block.offset]);
    }
    int32_t getStringCapacity(const VmData& value) const;

    int32_t getSize() const { return mSize; }
    int32_t getUsed() const { return mPool.getUsed(); }
    // The pool with every free done (see PoolManager::retire()).
    const PoolManager& getPool()
    {
        mPool.settleRetired();
        return mPool;
    }

    // Fast paths of the interpreter. Each answers false, changing nothing, where the general
    // path must decide (another machine's value, a handle that names no block, a release that
    // would free a block).
    // A copy of the value may be taken: plain, or a live block of this heap (counted up).
    bool fastCopy(const VmData& value);
    // The value's reference may go: plain, or not the last one of a live block of this heap.
    bool canFastDrop(const VmData& value);
    // Counts down a reference for which canFastDrop held.
    void fastDrop(const VmData& value);
    // Frees the block of an object whose last reference the value is, when that needs no
    // destroy call (the caller knows the class has none) and frees nothing else: small
    // blocks whose references are all to this heap and none of them the last.
    bool fastFreeObject(const VmData& value) { return fastFreeObject(value, ownBlock(value)); }
    // The same with the value's block as ownBlock() gave it.
    bool fastFreeObject(const VmData& value, const PoolManager::BlockInfo* block);
    // Frees a live string block of this heap whose last reference has gone, as release()
    // frees it.
    void freeLastString(PoolReference pr) { mPool.release(pr); }
    // The live block of this heap that a reference value names, or null.
    PoolManager::BlockInfo* ownBlock(const VmData& value);
    // See PoolManager::moves().
    uint32_t blockMoves() const { return mPool.moves(); }
    // The value cell with an absolute index, or null (outside, free or characters).
    VmData* fastCell(int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(mSize) ||
            mValueCells[static_cast<std::size_t>(index)] == 0)
            return nullptr;
        return &mCells[index];
    }

    // The length of a string's text (up to its first zero byte), remembered by handle until
    // its characters are written again. Every block ends in a zero byte that no write
    // reaches, so the text never runs past the block.
    int32_t stringLength(const VmData& value)
    {
        const auto index = static_cast<std::size_t>(value.mInt);
        if (index < mStringLengths.size() && mStringLengths[index] >= 0) [[likely]]
            return mStringLengths[index];
        return measureString(value);
    }
    void setStringLength(const VmData& value, int32_t length) { setStringLength(value.mInt, length); }
    void setStringLength(PoolReference pr, int32_t length)
    {
        const auto index = static_cast<std::size_t>(pr);
        if (index < mStringBlocks.size() && mStringBlocks[index] != 0)
            mStringLengths[index] = length;
    }
    void forgetStringLength(const VmData& value)
    {
        const auto index = static_cast<std::size_t>(value.mInt);
        if (index < mStringLengths.size())
            mStringLengths[index] = -1;
    }

    // Called when the machine becomes unreachable: references into other live machines are
    // released, every cell is cleared without releasing anything, and nothing is freed
    // afterwards. Returns how many references to this heap's blocks are held outside it.
    int32_t detach(VmID ownID);
    bool isDetached() const { return mDetached; }
    // The owner has its ID (the fast paths compare values' machine IDs with it).
    void ownerRegistered(VmID id)
    {
        if (!mDetached)
            mLiveID = id;
    }

private:
    struct Pending {
        PoolReference handle;
        int32_t next;
        int32_t end;
    };

    // f(n) with n the count: a compile-time constant up to eight (the cells of most frame
    // objects), so that loops over the cells unroll, and one dispatch serves them all.
    template <class F>
    [[gnu::always_inline]] static decltype(auto) withSmallCount(int32_t count, F&& f)
    {
        switch (count) {
        case 0: return f(std::integral_constant<int32_t, 0>{});
        case 1: return f(std::integral_constant<int32_t, 1>{});
        case 2: return f(std::integral_constant<int32_t, 2>{});
        case 3: return f(std::integral_constant<int32_t, 3>{});
        case 4: return f(std::integral_constant<int32_t, 4>{});
        case 5: return f(std::integral_constant<int32_t, 5>{});
        case 6: return f(std::integral_constant<int32_t, 6>{});
        case 7: return f(std::integral_constant<int32_t, 7>{});
        case 8: return f(std::integral_constant<int32_t, 8>{});
        default: return f(count);
        }
    }
    // tryAllocateObject() where the class's template is not made yet, a field needs a string
    // or the heap is detached.
    PoolReference tryAllocateObjectSlow(const VmClass& cls, VmData*& cells);
    // Puts back the counts that fastFreeObject() took from the blocks that cells from
    // failed + 1 up to length name.
    void undoDrops(const VmData* cells, int32_t failed, int32_t length);
    bool freeBlock(const VmData& holder);
    // stringLength() where the length is not remembered.
    int32_t measureString(const VmData& value);
    void prepareValues(PoolReference pr, int32_t offset, int32_t count);
    // Releases a block of values; when that frees it, its cells hold values no more.
    bool releaseValues(PoolReference pr);
    [[gnu::always_inline]] void markString(PoolReference pr, bool isString)
    {
        const auto index = static_cast<std::size_t>(pr);
        if (index >= mStringBlocks.size()) [[unlikely]]
            growStringTables(index + 1);
        mStringBlocks[index] = isString ? 1 : 0;
        mStringLengths[index] = -1;
    }
    void growStringTables(std::size_t size);
    bool isString(PoolReference pr) const;
    // A string block for length characters, zero beyond them; chars points at its first.
    PoolReference allocateChars(std::size_t length, char*& chars);
    static int32_t stringCells(std::size_t length);
    char* prepareChars(PoolReference pr, int32_t offset, std::size_t length);
    void zeroChars(int32_t offset, int32_t length);

    VmMachine& mOwner;
    int32_t mSize;
    std::unique_ptr<VmData[]> mCells;
    PoolManager mPool;
    // By handle: whether the block holds characters rather than values.
    std::vector<uint8_t> mStringBlocks;
    // By handle: the remembered text length of a string block, or -1.
    std::vector<int32_t> mStringLengths;
    // By cell: whether it lies in a block in use that holds values. A stale pool index, or
    // one into a string, must not read characters as a reference nor release one.
    std::vector<uint8_t> mValueCells;
    // Blocks whose cells are being released (kept as a list, not a recursion, so that long
    // chains of blocks cannot exhaust the native stack).
    std::vector<Pending> mWork;
    bool mDetached = false;
    // The owner's ID while the heap is attached, else an ID no value has: ownBlock() tests
    // both with one compare.
    VmID mLiveID = 0;
};

[[gnu::always_inline]] inline PoolManager::BlockInfo* VmHeap::ownBlock(const VmData& value)
{
    if (value.mVmID != mLiveID)
        return nullptr;
    return mPool.find(value.mInt);
}

[[gnu::always_inline]] inline bool VmHeap::fastCopy(const VmData& value)
{
    if (!value.holdsReference())
        return true;
    PoolManager::BlockInfo* block = ownBlock(value);
    if (block == nullptr || block->refcount <= 0)
        return false;
    ++block->refcount;
    return true;
}

[[gnu::always_inline]] inline bool VmHeap::canFastDrop(const VmData& value)
{
    if (!value.holdsReference())
        return true;
    const PoolManager::BlockInfo* block = ownBlock(value);
    return block != nullptr && block->refcount > 1;
}

[[gnu::always_inline]] inline void VmHeap::fastDrop(const VmData& value)
{
    if (value.holdsReference())
        --ownBlock(value)->refcount;
}

[[gnu::always_inline]] inline PoolReference VmHeap::tryAllocateObject(const VmClass& cls, VmData*& cells)
{
    const VmClass::ObjectTemplate& made = cls.objectTemplate();
    if (!made.built || made.needsStrings || mDetached) [[unlikely]]
        return tryAllocateObjectSlow(cls, cells);
    const auto count = static_cast<int32_t>(made.cells.size());
    int32_t offset = 0;
    // A frame object freed by fastFreeObject() comes back as an object's block: its
    // handle's string records are still an object's.
    PoolReference pr = mPool.hasRetired() ? mPool.takeBack(count, offset) : 0;
    if (pr == 0) {
        pr = mPool.tryAllocateTop(count, offset);
        if (pr == 0) [[unlikely]]
            return 0;
        markString(pr, false);
    }
    VmData* const to = &mCells[offset];
    cells = to;
    // Frame objects have a few cells: copied one by one, without a library call.
    const uint64_t* const from = made.cells.data();
    uint8_t* const values = &mValueCells[static_cast<std::size_t>(offset)];
    withSmallCount(count, [to, from, values](auto n) __attribute__((always_inline)) {
        for (int32_t i = 0; i < n; ++i) {
            std::memcpy(static_cast<void*>(to + i), from + i, sizeof(VmData));
            values[i] = 1;
        }
    });
    return pr;
}

[[gnu::always_inline]] inline bool VmHeap::fastFreeObject(const VmData& value,
                                                          const PoolManager::BlockInfo* block)
{
    constexpr int32_t kMostCells = 16;
    if (block == nullptr || block->refcount != 1 || block->length > kMostCells)
        return false;
    const int32_t offset = block->offset;
    const int32_t length = block->length;
    VmData* const cells = &mCells[offset];
    // The blocks the cells name, counted down once per reference (a handle names one
    // block); where that would take a block's last, the counts taken so far go back.
    // (A detached heap's live ID is none a value has: nothing is counted down, and the
    // general path frees.)
    uint8_t* const values = &mValueCells[static_cast<std::size_t>(offset)];
    const bool dropped = withSmallCount(length, [this, cells, values](auto n) __attribute__((always_inline)) {
        for (int32_t i = n; i-- > 0;) {
            const VmData& cell = cells[i];
            if (!cell.holdsReferenceIntFirst())
                continue;
            PoolManager::BlockInfo* child = ownBlock(cell);
            if (child == nullptr || child->refcount <= 1) [[unlikely]] {
                undoDrops(cells, i, n);
                return false;
            }
            --child->refcount;
        }
        // As the general path leaves them: every cell an integer 0, and no value cell any
        // more (the count is 1, so the block is freed).
        for (int32_t i = 0; i < n; ++i) {
            cells[i].storeRaw(0, VMINT, 0);
            values[i] = 0;
        }
        return true;
    });
    if (!dropped) [[unlikely]]
        return false;
    // Set aside rather than freed: the next frame object likely takes it back.
    mPool.retire(value.mInt);
    return true;
}
