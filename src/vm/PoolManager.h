#pragma once
// Hands out contiguous blocks of a fixed range of cells, each with a reference count and
// named by a small handle. Free neighbours merge when a block's last reference goes.
//
// Blocks live in one array of nodes linked in address order (no allocation per block; nodes
// no longer in use are chained through their links for reuse); the handle table holds a
// live block's record (offset, length, count) and its node, so that the interpreter reaches
// a count with one look-up; the free blocks are linked apart in address order so that
// allocation walks only them (the first exact fit, else the first larger block) and a block
// leaves or joins that list without moving the others.
//
// Allocation and the common frees are inline: a call of compiled code makes and frees a
// frame object at the top of the used cells, and a string grows into the block beside it.
// A freed block that merges into one free neighbour without changing that neighbour's place
// in the free list (the next block, or a longer previous one) is folded into it in place.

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
    // The same, quicker where the free cells are one block, as they are while frame objects
    // come and go at the top of the used cells.
    PoolReference tryAllocateTop(int32_t n, int32_t& offset);
    void addRef(PoolReference pr);
    bool isLastReference(PoolReference pr) const;
    // True when the block was freed.
    bool release(PoolReference pr);
    // Frees a live block whose count is 1 (the caller has checked that), as release() does,
    // where no block is set aside (see retire()).
    void releaseLast(PoolReference pr);

    // Frees set aside: retire() takes a live block of count 1 (the caller has checked
    // that) out of use as its free would (the used cells and its handle, which names nothing
    // meanwhile), but leaves it in its place; takeBack() gives the newest such block back
    // for an allocation of its length where the free of all of them and that allocation
    // would give it just so (handle, offset and record). Any other change of the pool first
    // completes the frees, oldest first, as they came (settleRetired()). A call's frame
    // object is freed on its return and the next call makes one of the same length in its
    // place: this spares the pool's work of both.
    void retire(PoolReference pr);
    bool hasRetired() const { return mRetiredCount != 0; }
    // The newest block set aside as a new block of n cells (offset: its first cell), or 0
    // (nothing changed) where the free and the allocation would give something else.
    PoolReference takeBack(int32_t n, int32_t& offset);
    void settleRetired()
    {
        if (mRetiredCount != 0) [[unlikely]]
            settleAll();
    }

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
    // The block list in address order (for checks and statistics); blocks set aside (see
    // retire()) are listed as in use until settleRetired().
    std::vector<BlockInfo> blocks() const;

    // The number of times the blocks' records have moved (the handle table grew): a live
    // block's record, as find() gives it, stays where it is while this count stays.
    uint32_t moves() const { return mMoves; }

    // The block a handle names, or null: the interpreter's fast paths decide with it whether
    // the general (checked, logging) path must take over. Valid until the next allocation.
    [[gnu::always_inline]] BlockInfo* find(PoolReference pr)
    {
        // 1 to mRefTableSize, in one compare.
        if (static_cast<uint32_t>(pr - 1) >= static_cast<uint32_t>(mRefTableSize))
            return nullptr;
        Record& live = mRefTable[static_cast<std::size_t>(pr)];
        if (live.node == kNone)
            return nullptr;
        BlockInfo* block = &live.block;
        // A record's address is never null: callers' null tests then fold into the one above.
        if (block == nullptr)
            __builtin_unreachable();
        return block;
    }

private:
    static constexpr int32_t kNone = -1;

    // A block of the address list. A block in use has the count 1 here (0: free); its own
    // count is its record's.
    struct Node {
        BlockInfo block;
        int32_t prev;
        int32_t next; // for a node not in use: the next such node
    };
    // A handle's slot: the record of its block (a copy of the node's offset and length, which
    // do not change while it is in use, and its count) and the node, kNone where the slot is
    // free.
    struct Record {
        BlockInfo block;
        int32_t node;
    };
    // The free list's links of a free block's node (apart from the nodes, which the
    // interpreter reads through find()).
    struct FreeLinks {
        int32_t prev;
        int32_t next;
    };

    Node& node(int32_t index) { return mNodes[static_cast<std::size_t>(index)]; }
    Record& record(PoolReference pr) { return mRefTable[static_cast<std::size_t>(pr)]; }
    const Record& record(PoolReference pr) const { return mRefTable[static_cast<std::size_t>(pr)]; }
    FreeLinks& links(int32_t index) { return mFreeLinks[static_cast<std::size_t>(index)]; }
    const Node& node(int32_t index) const { return mNodes[static_cast<std::size_t>(index)]; }
    int32_t checked(PoolReference pr, int line) const;
    // tryAllocate() out of line, for tryAllocateTop() where the free cells are not one block.
    PoolReference tryAllocateAny(int32_t n, int32_t& offset);
    // release() where the count does not simply go down or the handle is not live.
    bool releaseChecked(PoolReference pr);
    // The allocation of n cells (n >= 0) where no free block is an exact fit: the front of
    // the first larger block, or kNone.
    int32_t splitLarger(int32_t n);
    // A block of the first n cells of the free block at it (longer than n), which keeps the rest.
    int32_t splitFront(int32_t it, int32_t n);
    PoolReference registerBlock(int32_t index);
    // Frees the handle's slot for reuse.
    [[gnu::always_inline]] void unregister(PoolReference pr)
    {
        record(pr).node = kNone;
        if (pr < mFirstFreeSlot)
            mFirstFreeSlot = pr;
    }
    // A node holding the block, linked in before the node at index before (never kNone: the
    // new block is always the front of a free block).
    int32_t insertBefore(int32_t before, const BlockInfo& block);
    void erase(int32_t index);
    // Merges a block whose last reference has gone with its free neighbours and lists it.
    void merge(int32_t index);
    // The free list order: by offset, an empty block before a longer one at the same offset,
    // equal keys in the order they were added.
    std::pair<int32_t, bool> freeKey(int32_t index) const
    {
        return {node(index).block.offset, node(index).block.length > 0};
    }
    void addFree(int32_t index);
    void unlistFree(int32_t index);
    void settleAll();

    int32_t mSize;
    int32_t mUsed = 0;
    std::vector<Node> mNodes;
    std::vector<FreeLinks> mFreeLinks; // by node
    int32_t mSpare = kNone; // the first node not in use
    int32_t mFirst = kNone;
    int32_t mFirstFree = kNone; // the free list in address order
    // Slot 0 is unused; a slot whose node is kNone is free; slot mRefTableSize is always free.
    std::vector<Record> mRefTable;
    int32_t mRefTableSize = 1;
    int32_t mFirstFreeSlot = 1;
    uint32_t mMoves = 0;
    // Blocks set aside, oldest first: each lies just below the one before and has a lower
    // handle, the oldest just below the only free block when the frees are to be spared.
    struct Retired {
        PoolReference handle;
        int32_t node;
    };
    static constexpr int32_t kMostRetired = 16;
    Retired mRetired[kMostRetired] = {};
    int32_t mRetiredCount = 0;
};

[[gnu::always_inline]] inline PoolReference PoolManager::tryAllocate(int32_t n, int32_t& offset)
{
    if (n < 0) [[unlikely]]
        return 0;
    settleRetired();
    // The first exact fit in address order; where there is none, the first larger block,
    // found by a second walk of the short list (measured faster than one walk tracking both).
    int32_t found = mFirstFree;
    while (found != kNone && node(found).block.length != n)
        found = links(found).next;
    if (found != kNone) {
        unlistFree(found);
        node(found).block.refcount = 1;
    } else {
        found = splitLarger(n);
        if (found == kNone) [[unlikely]]
            return 0;
    }
    offset = node(found).block.offset;
    mUsed += n;
    return registerBlock(found);
}

[[gnu::always_inline]] inline PoolReference PoolManager::tryAllocateTop(int32_t n, int32_t& offset)
{
    settleRetired();
    const int32_t only = mFirstFree;
    if (n < 0 || only == kNone || links(only).next != kNone) [[unlikely]]
        return tryAllocateAny(n, offset);
    // The only free block is the first fit whichever way it fits: no walk.
    int32_t found = only;
    const int32_t length = node(only).block.length;
    if (length > n) {
        found = splitFront(only, n);
    } else if (length == n) {
        mFirstFree = kNone;
        node(only).block.refcount = 1;
    } else {
        return 0;
    }
    offset = node(found).block.offset;
    mUsed += n;
    return registerBlock(found);
}

[[gnu::always_inline]] inline int32_t PoolManager::splitLarger(int32_t n)
{
    for (int32_t it = mFirstFree; it != kNone; it = links(it).next) {
        if (node(it).block.length > n)
            return splitFront(it, n);
    }
    return kNone;
}

[[gnu::always_inline]] inline int32_t PoolManager::splitFront(int32_t it, int32_t n)
{
    // The rest of the block keeps its place in the free list: it starts later but still
    // before the next free block, and no two free blocks are ever neighbours.
    const int32_t made = insertBefore(it, {node(it).block.offset, n, 1});
    BlockInfo& rest = node(it).block; // the node array may have grown
    rest.offset += n;
    rest.length -= n;
    return made;
}

[[gnu::always_inline]] inline void PoolManager::unlistFree(int32_t index)
{
    const int32_t prev = links(index).prev;
    const int32_t next = links(index).next;
    if (prev != kNone)
        links(prev).next = next;
    else
        mFirstFree = next;
    if (next != kNone)
        links(next).prev = prev;
}

[[gnu::always_inline]] inline int32_t PoolManager::insertBefore(int32_t before, const BlockInfo& block)
{
    int32_t index = mSpare;
    if (index != kNone) [[likely]] {
        mSpare = node(index).next;
    } else {
        index = static_cast<int32_t>(mNodes.size());
        mNodes.push_back({});
        mFreeLinks.push_back({kNone, kNone});
    }
    Node& made = node(index);
    Node& next = node(before);
    made.block = block;
    made.next = before;
    made.prev = next.prev;
    if (made.prev != kNone)
        node(made.prev).next = index;
    else
        mFirst = index;
    next.prev = index;
    return index;
}

[[gnu::always_inline]] inline void PoolManager::erase(int32_t index)
{
    // The links only: a copy of the whole node would be read back through memory.
    Node& gone = node(index);
    const int32_t prev = gone.prev;
    const int32_t next = gone.next;
    if (prev != kNone)
        node(prev).next = next;
    else
        mFirst = next;
    if (next != kNone)
        node(next).prev = prev;
    gone.next = mSpare;
    mSpare = index;
}

[[gnu::always_inline]] inline PoolReference PoolManager::registerBlock(int32_t index)
{
    PoolReference slot = mFirstFreeSlot;
    const Record* table = mRefTable.data();
    // Slot mRefTableSize is always free, so the walk ends there at the latest.
    while (table[static_cast<std::size_t>(slot)].node != kNone)
        ++slot;
    const BlockInfo& block = node(index).block;
    record(slot) = {{block.offset, block.length, 1}, index};
    if (slot == mRefTableSize) [[unlikely]] {
        if (mRefTable.size() == mRefTable.capacity())
            ++mMoves;
        mRefTable.push_back({{0, 0, 0}, kNone});
        ++mRefTableSize;
    }
    mFirstFreeSlot = slot + 1;
    return slot;
}

[[gnu::always_inline]] inline void PoolManager::retire(PoolReference pr)
{
    const int32_t it = record(pr).node;
    if (mRetiredCount != 0) [[likely]] {
        const Retired& newest = mRetired[mRetiredCount - 1];
        if (node(it).next != newest.node || pr >= newest.handle || mRetiredCount == kMostRetired)
            settleAll();
    }
    mRetired[mRetiredCount++] = {pr, it};
    record(pr).node = kNone; // its record stays: the block's count is 1
    mUsed -= node(it).block.length;
}

[[gnu::always_inline]] inline PoolReference PoolManager::takeBack(int32_t n, int32_t& offset)
{
    const Retired& newest = mRetired[mRetiredCount - 1];
    const BlockInfo& block = node(newest.node).block;
    // The frees would fold every block set aside into the free block above the oldest, the
    // only free one (see releaseLast()); the allocation would split the newest's cells off
    // again with its record, the first spare one by then.
    const int32_t above = node(mRetired[0].node).next;
    if (block.length != n || above != mFirstFree || above == kNone || links(above).next != kNone ||
        node(above).block.length <= 0)
        return 0;
    // Its handle would be the lowest free one: every other set aside is higher, and none
    // between the search's start and it is free.
    const PoolReference pr = newest.handle;
    for (PoolReference slot = mFirstFreeSlot; slot < pr; ++slot)
        if (record(slot).node == kNone)
            return 0;
    record(pr).node = newest.node;
    mUsed += n;
    mFirstFreeSlot = pr + 1; // as the allocation's search leaves it
    offset = block.offset;
    --mRetiredCount;
    return pr;
}

[[gnu::always_inline]] inline void PoolManager::releaseLast(PoolReference pr)
{
    const int32_t it = record(pr).node;
    record(pr).block.refcount = 0;
    Node& block = node(it);
    block.block.refcount = 0;
    mUsed -= block.block.length;
    unregister(pr);
    const int32_t prev = block.prev;
    const int32_t next = block.next;
    const bool prevFree = prev != kNone && node(prev).block.refcount == 0;
    const bool nextFree = next != kNone && node(next).block.refcount == 0;
    if (nextFree && !prevFree && block.block.length + node(next).block.length > 0) [[likely]] {
        // Into the next block: it starts where this one did, still after every free block
        // before it (no free block lies between them), so its place in the free list holds.
        Node& into = node(next);
        into.block.offset = block.block.offset;
        into.block.length += block.block.length;
        erase(it);
        return;
    }
    if (prevFree && !nextFree && node(prev).block.length > 0) {
        // Onto a longer previous block: its key in the free list does not change.
        node(prev).block.length += block.block.length;
        erase(it);
        return;
    }
    merge(it);
}
