#pragma once
// Hands out contiguous blocks of a fixed range of cells, each with a reference count and
// named by a small handle. Free neighbours merge when a block's last reference goes.
//
// Blocks live in one array of nodes linked in address order (no allocation per block); the
// handle table gives a block's node at once; the free blocks are kept in address order so
// that allocation walks only them: the first exact fit, else the first larger block.

#include <cstdint>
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
    // The same without the log line: 0 changes nothing.
    PoolReference tryAllocate(int32_t n)
    {
        int32_t offset = 0;
        return tryAllocate(n, offset);
    }
    // The same; offset is the new block's first cell.
    PoolReference tryAllocate(int32_t n, int32_t& offset);
    void addRef(PoolReference pr);
    bool isLastReference(PoolReference pr) const;
    // True when the block was freed.
    bool release(PoolReference pr);

    int32_t getOffset(PoolReference pr) const;
    int32_t getLength(PoolReference pr) const;
    int32_t getRefcount(PoolReference pr) const;

    int32_t getSize() const { return mSize; }
    // Cells in blocks that are in use.
    int32_t getUsed() const { return mUsed; }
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
    // the general (checked, logging) path must take over. Valid until the next allocation.
    [[gnu::always_inline]] BlockInfo* find(PoolReference pr)
    {
        if (pr <= 0 || pr > mRefTableSize)
            return nullptr;
        const int32_t node = mRefTable[static_cast<std::size_t>(pr)];
        return node == kNone ? nullptr : &mNodes[static_cast<std::size_t>(node)].block;
    }

private:
    static constexpr int32_t kNone = -1;

    struct Node {
        BlockInfo block;
        int32_t prev;
        int32_t next;
    };

    Node& node(int32_t index) { return mNodes[static_cast<std::size_t>(index)]; }
    const Node& node(int32_t index) const { return mNodes[static_cast<std::size_t>(index)]; }
    int32_t checked(PoolReference pr, int line) const;
    PoolReference registerBlock(int32_t index);
    // A new node holding the block, linked in before the node at index before.
    int32_t insertBefore(int32_t before, const BlockInfo& block);
    void erase(int32_t index);
    // The free list order: by offset, an empty block before a longer one at the same offset,
    // equal keys in the order they were added.
    std::pair<int32_t, bool> freeKey(int32_t index) const
    {
        return {node(index).block.offset, node(index).block.length > 0};
    }
    void addFree(int32_t index);
    // The place of a free block in the free list.
    int32_t freePosition(int32_t index) const;

    int32_t mSize;
    int32_t mUsed = 0;
    std::vector<Node> mNodes;
    std::vector<int32_t> mSpareNodes;
    int32_t mFirst = kNone;
    std::vector<int32_t> mFree;
    // Slot 0 is unused; a slot holding kNone is free; slot mRefTableSize is always free.
    std::vector<int32_t> mRefTable;
    int32_t mRefTableSize = 1;
    int32_t mFirstFreeSlot = 1;
};
