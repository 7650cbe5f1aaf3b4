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
    mBlocks.push_back({0, size, 0});
    addFree(mBlocks.begin());
    mRefTable.assign(2, mBlocks.end());
}

PoolManager::Blocks::iterator PoolManager::checked(PoolReference pr, int line)
{
    if (!(0 < pr && pr <= mRefTableSize))
        poolError(line, kHandleCondition);
    const Blocks::iterator block = mRefTable[static_cast<std::size_t>(pr)];
    // A handle whose block is gone names nothing; never touch it.
    if (block == mBlocks.end())
        poolError(line, "mRefTable[pr] != mBlocks.end()");
    return block;
}

PoolManager::Blocks::const_iterator PoolManager::checked(PoolReference pr, int line) const
{
    return const_cast<PoolManager*>(this)->checked(pr, line);
}

PoolReference PoolManager::allocate(int32_t n)
{
    if (n < 0)
        return 0;
    Blocks::iterator found = mBlocks.end();
    for (auto free = mFree.begin(); free != mFree.end(); ++free) {
        if (free->second->length == n) {
            found = free->second;
            mFree.erase(free);
            found->refcount = 1;
            break;
        }
    }
    if (found == mBlocks.end()) {
        for (auto free = mFree.begin(); free != mFree.end(); ++free) {
            const Blocks::iterator it = free->second;
            if (it->length > n) {
                mFree.erase(free);
                found = mBlocks.insert(it, {it->offset, n, 1});
                it->offset += n;
                it->length -= n;
                addFree(it);
                break;
            }
        }
    }
    if (found == mBlocks.end()) {
        ErrorLog::error("Out of memory in VM Heap.");
        return 0;
    }
    return registerBlock(found);
}

PoolReference PoolManager::registerBlock(Blocks::iterator block)
{
    PoolReference slot = mFirstFreeSlot;
    while (slot <= mRefTableSize && mRefTable[static_cast<std::size_t>(slot)] != mBlocks.end())
        ++slot;
    if (slot > mRefTableSize)
        fatalError("build Reference overran its sentinel (%ld) in PoolManager!\n",
                   static_cast<long>(mRefTableSize));
    mRefTable[static_cast<std::size_t>(slot)] = block;
    if (slot == mRefTableSize) {
        mRefTable.push_back(mBlocks.end());
        ++mRefTableSize;
    }
    mFirstFreeSlot = slot + 1;
    return slot;
}

void PoolManager::addRef(PoolReference pr)
{
    ++checked(pr, 43)->refcount;
}

bool PoolManager::isLastReference(PoolReference pr) const
{
    return checked(pr, 49)->refcount == 1;
}

bool PoolManager::release(PoolReference pr)
{
    if (!(0 < pr && pr <= mRefTableSize))
        poolError(43, kHandleCondition);
    const Blocks::iterator it = mRefTable[static_cast<std::size_t>(pr)];
    if (it == mBlocks.end())
        return false;
    if (it->refcount == 0)
        poolError(208, "it->refcount != 0");
    if (--it->refcount > 0)
        return false;

    Blocks::iterator block = it;
    auto next = std::next(block);
    if (next != mBlocks.end()) {
        if (block->offset + block->length != next->offset)
            poolError(216, "(it->offset + it->length) == it2->offset");
        if (next->refcount == 0) {
            removeFree(next);
            block->length += next->length;
            mBlocks.erase(next);
        }
    }
    if (block != mBlocks.begin()) {
        auto previous = std::prev(block);
        if (previous->offset + previous->length != block->offset)
            poolError(230, "(it2->offset + it2->length) == it->offset");
        if (previous->refcount == 0) {
            removeFree(previous);
            previous->length += block->length;
            mBlocks.erase(block);
            block = previous;
        }
    }
    addFree(block);
    mRefTable[static_cast<std::size_t>(pr)] = mBlocks.end();
    if (pr < mFirstFreeSlot)
        mFirstFreeSlot = pr;
    return true;
}

void PoolManager::addFree(Blocks::iterator block)
{
    mFree.emplace(std::make_pair(block->offset, block->length > 0), block);
}

void PoolManager::removeFree(Blocks::iterator block)
{
    auto [first, last] = mFree.equal_range(std::make_pair(block->offset, block->length > 0));
    for (; first != last; ++first) {
        if (first->second == block) {
            mFree.erase(first);
            return;
        }
    }
}

int32_t PoolManager::getOffset(PoolReference pr) const
{
    return checked(pr, 49)->offset;
}

int32_t PoolManager::getLength(PoolReference pr) const
{
    return checked(pr, 49)->length;
}

int32_t PoolManager::getRefcount(PoolReference pr) const
{
    return checked(pr, 49)->refcount;
}

int32_t PoolManager::getUsed() const
{
    int32_t used = 0;
    for (const BlockInfo& block : mBlocks)
        if (block.refcount > 0)
            used += block.length;
    return used;
}

std::vector<PoolManager::BlockInfo> PoolManager::blocks() const
{
    return {mBlocks.begin(), mBlocks.end()};
}

bool PoolManager::isAllocated(PoolReference pr) const
{
    return 0 < pr && pr <= mRefTableSize &&
           mRefTable[static_cast<std::size_t>(pr)] != mBlocks.end();
}
