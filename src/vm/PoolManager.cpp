#include "vm/PoolManager.h"

#include "util/ErrorLog.h"
#include "vm/VmException.h"

namespace {

const char* const kPoolSource = "vm/PoolManager";
const char* const kHandleCondition = "0 < pr && pr <= static_cast<PoolReference>(mRefTableSize)";

[[noreturn]] void poolError(int line, const char* text)
{
    ErrorLog::dumpTraceBack();
    throw VmInternalError(kPoolSource, line, text);
}

} // namespace

PoolManager::PoolManager(int32_t size) : mSize(size)
{
    mNodes.push_back({{0, size, 0}, kNone, kNone});
    mFreeLinks.push_back({kNone, kNone});
    mFirst = 0;
    addFree(mFirst);
    mRefTable.assign(2, Record{{0, 0, 0}, kNone});
}

int32_t PoolManager::checked(PoolReference pr, int line) const
{
    if (!(0 < pr && pr <= mRefTableSize))
        poolError(line, kHandleCondition);
    const int32_t index = record(pr).node;
    // A handle whose block is gone names nothing; never touch it.
    if (index == kNone)
        poolError(line, "mRefTable[pr] != mBlocks.end()");
    return index;
}

PoolReference PoolManager::allocate(int32_t n)
{
    const PoolReference pr = tryAllocate(n);
    if (pr == 0 && n >= 0)
        ErrorLog::error("Out of memory in VM Heap.");
    return pr;
}

PoolReference PoolManager::tryAllocateAny(int32_t n, int32_t& offset)
{
    return tryAllocate(n, offset);
}

void PoolManager::addRef(PoolReference pr)
{
    checked(pr, 43);
    ++record(pr).block.refcount;
}

bool PoolManager::isLastReference(PoolReference pr) const
{
    checked(pr, 49);
    return record(pr).block.refcount == 1;
}

void PoolManager::settleAll()
{
    for (int32_t i = 0; i < mRetiredCount; ++i) {
        const Retired& retired = mRetired[i];
        record(retired.handle).node = retired.node;
        mUsed += node(retired.node).block.length;
        releaseLast(retired.handle);
    }
    mRetiredCount = 0;
}

bool PoolManager::release(PoolReference pr)
{
    settleRetired();
    if (pr > 0 && pr <= mRefTableSize) [[likely]] {
        Record& live = record(pr);
        if (live.node != kNone) [[likely]] {
            int32_t& refcount = live.block.refcount;
            if (refcount > 1) {
                --refcount;
                return false;
            }
            if (refcount == 1) [[likely]] {
                releaseLast(pr);
                return true;
            }
        }
    }
    return releaseChecked(pr);
}

bool PoolManager::releaseChecked(PoolReference pr)
{
    if (!(0 < pr && pr <= mRefTableSize))
        poolError(43, kHandleCondition);
    Record& live = record(pr);
    if (live.node == kNone)
        return false;
    if (live.block.refcount == 0)
        poolError(208, "it->refcount != 0");
    if (live.block.refcount > 1) {
        --live.block.refcount;
        return false;
    }
    releaseLast(pr);
    return true;
}

void PoolManager::merge(int32_t it)
{
    // A freed block merges with free neighbours (so no two free blocks are ever neighbours).
    // A merged block longer than empty takes the free-list place of the listed block it grew
    // from: the list stays in address order without a search for the place. Empty blocks
    // (equal keys, kept in the order listed) are listed anew, at the end of their group.
    int32_t block = it;
    bool listed = false; // whether the merged block stands in the free list
    bool relist = false;
    const int32_t next = node(block).next;
    if (next != kNone) {
        if (node(block).block.offset + node(block).block.length != node(next).block.offset)
            poolError(216, "(it->offset + it->length) == it2->offset");
        if (node(next).block.refcount == 0) {
            // The next block's node, with its place in the free list, holds the merged block.
            node(next).block.offset = node(block).block.offset;
            node(next).block.length += node(block).block.length;
            erase(block);
            block = next;
            listed = true;
        }
    }
    const int32_t previous = node(block).prev;
    if (previous != kNone) {
        if (node(previous).block.offset + node(previous).block.length != node(block).block.offset)
            poolError(230, "(it2->offset + it2->length) == it->offset");
        if (node(previous).block.refcount == 0) {
            if (listed)
                unlistFree(block);
            relist = node(previous).block.length == 0;
            node(previous).block.length += node(block).block.length;
            erase(block);
            block = previous;
            listed = true;
        }
    }
    if (listed && (relist || node(block).block.length == 0)) {
        unlistFree(block);
        listed = false;
    }
    if (!listed)
        addFree(block);
}

void PoolManager::addFree(int32_t index)
{
    // After every block whose key is not larger.
    const std::pair<int32_t, bool> key = freeKey(index);
    int32_t prev = kNone;
    int32_t at = mFirstFree;
    while (at != kNone && !(key < freeKey(at))) {
        prev = at;
        at = links(at).next;
    }
    links(index) = {prev, at};
    if (prev != kNone)
        links(prev).next = index;
    else
        mFirstFree = index;
    if (at != kNone)
        links(at).prev = index;
}

int32_t PoolManager::getOffset(PoolReference pr) const
{
    checked(pr, 49);
    return record(pr).block.offset;
}

int32_t PoolManager::getLength(PoolReference pr) const
{
    checked(pr, 49);
    return record(pr).block.length;
}

int32_t PoolManager::getRefcount(PoolReference pr) const
{
    checked(pr, 49);
    return record(pr).block.refcount;
}

std::vector<PoolManager::BlockInfo> PoolManager::blocks() const
{
    // A block's count is its record's; a block set aside has none in use, and the count 1.
    std::vector<int32_t> counts(mNodes.size(), -1);
    for (PoolReference pr = 1; pr < mRefTableSize; ++pr)
        if (const Record& live = record(pr); live.node != kNone)
            counts[static_cast<std::size_t>(live.node)] = live.block.refcount;
    std::vector<BlockInfo> out;
    for (int32_t index = mFirst; index != kNone; index = node(index).next) {
        BlockInfo block = node(index).block;
        if (const int32_t count = counts[static_cast<std::size_t>(index)]; count >= 0)
            block.refcount = count;
        out.push_back(block);
    }
    return out;
}

bool PoolManager::isAllocated(PoolReference pr) const
{
    return 0 < pr && pr <= mRefTableSize && record(pr).node != kNone;
}
