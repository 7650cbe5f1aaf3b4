#pragma once
// Hands out contiguous blocks of a fixed range of cells, each with a reference count and
// named by a small handle. Free neighbours merge when a block's last reference goes.

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

using PoolReference = int32_t;

class PoolManager {
public:
    explicit PoolManager(int32_t size);
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // A handle with count 1, or 0 (logged) when no free block is large enough.
    PoolReference allocate(int32_t n);
    void addRef(PoolReference pr);
    bool isLastReference(PoolReference pr) const;
    // True when the block was freed.
    bool release(PoolReference pr);

    int32_t getOffset(PoolReference pr) const;
    int32_t getLength(PoolReference pr) const;
    int32_t getRefcount(PoolReference pr) const;

    int32_t getSize() const { return mSize; }
    // Cells in blocks that are in use.
    int32_t getUsed() const;
    int32_t getRefTableSize() const { return mRefTableSize; }
    // Whether the handle names a block that is in use.
    bool isAllocated(PoolReference pr) const;

    struct BlockInfo {
        int32_t offset;
        int32_t length;
        int32_t refcount;
    };
    // The block list in address order (for checks and statistics).
    std::vector<BlockInfo> blocks() const;

    // The block a handle names, or null: the interpreter's fast paths decide with it whether
    // the general (checked, logging) path must take over.
    BlockInfo* find(PoolReference pr)
    {
        if (pr <= 0 || pr > mRefTableSize)
            return nullptr;
        const Blocks::iterator block = mRefTable[static_cast<std::size_t>(pr)];
        return block == mBlocks.end() ? nullptr : &*block;
    }

private:
    using Blocks = std::list<BlockInfo>;

    Blocks::iterator checked(PoolReference pr, int line);
    Blocks::const_iterator checked(PoolReference pr, int line) const;
    PoolReference registerBlock(Blocks::iterator block);
    void addFree(Blocks::iterator block);
    void removeFree(Blocks::iterator block);

    int32_t mSize;
    Blocks mBlocks;
    // The free blocks in address order (an empty block before a longer one at the same
    // offset), so that allocation walks only them.
    std::multimap<std::pair<int32_t, bool>, Blocks::iterator> mFree;
    // Slot 0 is unused; a slot holding mBlocks.end() is free; slot mRefTableSize is always free.
    std::vector<Blocks::iterator> mRefTable;
    int32_t mRefTableSize = 1;
    int32_t mFirstFreeSlot = 1;
};
