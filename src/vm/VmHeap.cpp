/*
 * Hands out blocks of a machine's cell array through a PoolManager. Value blocks hold VmData
 * cells. String blocks hold raw characters and always end in zero bytes. Two kinds of per-handle
 * tables sit beside the pool: one records which blocks are strings and caches their text lengths,
 * the other marks by cell which cells hold values. Only value cells may be read as references or
 * released. A release that takes a block's last reference frees it. For objects, the destroy call
 * runs first, and nested blocks are then walked with an explicit work list. detach() cuts the heap
 * off, and after that nothing is allocated or freed.
 */
#include "vm/VmHeap.h"

#include <algorithm>
#include <cstring>

#include "vm/NameTable.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"
#include "vm/VmException.h"
#include "vm/VmField.h"

// mValueCells starts all zero, so no cell counts as a value until its block is prepared.
VmHeap::VmHeap(VmMachine& owner, int32_t cells)
    : mOwner(owner), mSize(cells), mCells(std::make_unique<VmData[]>(static_cast<std::size_t>(cells))),
      mPool(cells), mValueCells(static_cast<std::size_t>(cells), 0)
{
}

VmHeap::~VmHeap()
{
    // Cells are dropped without releasing anything: the heap goes with all its blocks.
    for (int32_t i = 0; i < mSize; ++i)
        mCells[i].clearRaw();
}

PoolReference VmHeap::allocate(int32_t count)
{
    // A negative count raises here, before the detached check.
    if (count < 0)
        throwVmInternalError(__FILE__, __LINE__, "siz >= 0");
    VM_CHECK(!mDetached);
    const PoolReference pr = mPool.allocate(count);
    const int32_t offset = mPool.getOffset(pr); // a failed allocation (0) raises here
    // This clears the cells, marks them as value cells and records the handle as not a string.
    prepareValues(pr, offset, count);
    return pr;
}

PoolReference VmHeap::tryAllocate(int32_t count)
{
    // Unlike allocate(), a negative count or a detached heap answers 0 instead of raising.
    if (count < 0 || mDetached)
        return 0;
    const PoolReference pr = mPool.tryAllocate(count);
    if (pr != 0)
        prepareValues(pr, mPool.find(pr)->offset, count);
    return pr;
}

PoolReference VmHeap::tryAllocateObjectSlow(const VmClass& cls, VmData*& cells)
{
    // The template is built once per class and holds one raw 8-byte image per field; each new
    // object is copied from it. Field types other than string, int, bool and float keep the
    // all-zero null cell.
    VmClass::ObjectTemplate& made = cls.objectTemplate();
    if (!made.built) {
        // The cells as prepareValues() and the fields' starting values leave them.
        const NameTable<VmField>& fields = cls.getFields();
        made.cells.assign(static_cast<std::size_t>(fields.Count()), 0);
        made.needsStrings = false;
        for (int32_t i = 0; i < fields.Count(); ++i) {
            const int16_t type = fields.entry(i).second.getType();
            VmData cell;
            if (type == VMSTRING)
                made.needsStrings = true;
            else if (type == VMINT || type == VMBOOL)
                cell.setRaw(0, VMINT, 0);
            else if (type == VMFLOAT)
                cell.setRaw(0, VMFLOAT, 0); // the bits of 0.0f
            // The cell's bytes go into the template slot. clearRaw() then empties the local cell
            // without releasing anything, as the destructor does for heap cells.
            std::memcpy(&made.cells[static_cast<std::size_t>(i)], static_cast<const void*>(&cell), sizeof cell);
            cell.clearRaw();
        }
        made.built = true;
    }
    // A string field makes every call answer 0, so objects of such classes are always made through
    // the general path.
    if (made.needsStrings || mDetached)
        return 0;
    return tryAllocateObject(cls, cells);
}

// fastFreeObject() walks the cells from the last one down, so the cells above the failed one have
// already been counted down. Example: with length 4 and a failure at cell 1, cells 2 and 3 get
// their counts back.
void VmHeap::undoDrops(const VmData* cells, int32_t failed, int32_t length)
{
    for (int32_t i = failed + 1; i < length; ++i)
        if (const VmData& cell = cells[i]; cell.holdsReference())
            ++mPool.find(cell.mInt)->refcount;
}

void VmHeap::prepareValues(PoolReference pr, int32_t offset, int32_t count)
{
    // Null values are all zero bytes.
    zeroChars(offset, count);
    // getCell() and fastCell() accept only cells marked here.
    std::fill_n(mValueCells.begin() + offset, count, uint8_t{1});
    // A reused handle loses any string flag and any remembered length it had before.
    markString(pr, false);
}

PoolReference VmHeap::allocateString(const char* text, std::size_t length)
{
    char* chars = nullptr;
    const PoolReference pr = allocateChars(length, chars);
    std::memcpy(chars, text, length);
    return pr;
}

PoolReference VmHeap::allocateFilledString(std::size_t length, char fill)
{
    char* chars = nullptr;
    const PoolReference pr = allocateChars(length, chars);
    std::memset(chars, fill, length);
    return pr;
}

PoolReference VmHeap::allocateChars(std::size_t length, char*& chars)
{
    VM_CHECK(!mDetached);
    // The text may not exceed the heap's total bytes (8 per cell); a longer request raises before
    // the pool is asked.
    if (length > static_cast<std::size_t>(mSize) * sizeof(VmData))
        throwVmInternalError(__FILE__, __LINE__, "length fits in the heap");
    const PoolReference pr = mPool.allocate(stringCells(length));
    const int32_t offset = mPool.getOffset(pr); // a failed allocation (0) raises here
    chars = prepareChars(pr, offset, length);
    return pr;
}

PoolReference VmHeap::tryAllocateString(const char* text, std::size_t length)
{
    char* chars = nullptr;
    const PoolReference pr = tryAllocateChars(length, chars);
    if (pr != 0)
        std::memcpy(chars, text, length);
    return pr;
}

PoolReference VmHeap::tryAllocateFilledString(std::size_t length, char fill)
{
    char* chars = nullptr;
    const PoolReference pr = tryAllocateChars(length, chars);
    if (pr != 0)
        std::memset(chars, fill, length);
    return pr;
}

PoolReference VmHeap::tryAllocateChars(std::size_t length, char*& chars)
{
    if (mDetached || length > static_cast<std::size_t>(mSize) * sizeof(VmData))
        return 0;
    int32_t offset = 0;
    const PoolReference pr = mPool.tryAllocate(stringCells(length), offset);
    if (pr != 0)
        chars = prepareChars(pr, offset, length);
    return pr;
}

int32_t VmHeap::stringCells(std::size_t length)
{
    // Example: length 6 gives 7/8+1 = 1 cell, length 7 gives 8/8+1 = 2 cells, and length 0 gives 1
    // cell.
    return static_cast<int32_t>((length + 1) / 8 + 1);
}

char* VmHeap::prepareChars(PoolReference pr, int32_t offset, std::size_t length)
{
    char* chars = reinterpret_cast<char*>(&mCells[offset]);
    // Only what lies beyond the text needs zeroes (the caller writes the text itself): at
    // most nine bytes, all in the last two cells, which are zeroed whole before the text
    // goes in.
    const int32_t cells = stringCells(length);
    static_assert(sizeof(VmData) == 8, "the bytes beyond a text fit in two cells");
    const uint64_t zero = 0;
    // Example: length 10 takes 11/8+1 = 2 cells. Both cells are zeroed, so bytes 10 to 15 stay
    // zero after the caller writes its 10 characters.
    std::memcpy(static_cast<void*>(&mCells[offset + cells - 1]), &zero, sizeof zero);
    if (cells > 1)
        std::memcpy(static_cast<void*>(&mCells[offset + cells - 2]), &zero, sizeof zero);
    // Marking the handle also forgets any length remembered for it.
    markString(pr, true);
    return chars;
}

void VmHeap::growStringTables(std::size_t size)
{
    // New handles start as not strings and with no remembered length (-1).
    mStringBlocks.resize(size, 0);
    mStringLengths.resize(size, -1);
}

bool VmHeap::isString(PoolReference pr) const
{
    const auto index = static_cast<std::size_t>(pr);
    // Handles beyond the table were never marked, so they count as not strings.
    return index < mStringBlocks.size() && mStringBlocks[index] != 0;
}

void VmHeap::zeroChars(int32_t offset, int32_t length)
{
    std::memset(reinterpret_cast<char*>(&mCells[offset]), 0,
                static_cast<std::size_t>(length) * sizeof(VmData));
}

void VmHeap::addRef(const VmData& value)
{
    mPool.addRef(value.mInt);
}

bool VmHeap::release(const VmData& value)
{
    // A detached heap frees nothing; the counts are left as they stand.
    if (mDetached)
        return false;
    if (!mPool.isLastReference(value.mInt))
        return mPool.release(value.mInt);
    return freeBlock(value);
}

bool VmHeap::freeBlock(const VmData& holder)
{
    const PoolReference pr = holder.mInt;
    // The destroy call runs while the count is still 1, so the object is intact during it.
    if (holder.mType.isObject()) {
        mOwner.callDestroy(holder);
        // The destroy method may have kept the object alive, or torn the machine down.
        if (mDetached)
            return false;
        if (!mPool.isLastReference(pr))
            return mPool.release(pr);
    }
    // A string's characters are not cleared: a block is zeroed when it is handed out again.
    if (holder.mType == VMSTRING)
        return mPool.release(pr);
    // Blocks of non-reference kinds hold no references, so they are freed without walking their
    // cells.
    if (!holder.mType.isReferenceKind())
        return releaseValues(pr);

    // Puts the pending list back to its size on entry, also when a destroy call throws.
    const std::size_t base = mWork.size();
    struct Restore {
        std::vector<Pending>& work;
        std::size_t size;
        ~Restore() { work.resize(size); }
    } restore{mWork, base};

    const int32_t offset = mPool.getOffset(pr);
    // A Pending entry is a block being walked: the next cell to visit and the end of the block.
    mWork.push_back({pr, offset, offset + mPool.getLength(pr)});
    const VmID ownID = mOwner.getID();
    // The walk is depth-first. A child block losing its last reference is pushed and walked before
    // its parent continues, and each block is freed only once all of its cells are done.
    while (mWork.size() > base) {
        Pending& top = mWork.back();
        if (top.next == top.end) {
            const PoolReference done = top.handle;
            mWork.pop_back();
            releaseValues(done);
            continue;
        }
        VmData& cell = mCells[top.next++];
        if (!cell.holdsReference()) {
            // Cells without a reference are left as integer 0, the state that fastFreeObject()
            // also leaves.
            cell.setRaw(0, VMINT, 0);
            continue;
        }
        if (cell.mVmID != ownID) { // another machine's value, live or not
            cell.setInt(0);
            continue;
        }
        const PoolReference child = cell.mInt;
        // A child object losing its last reference gets its destroy call while its cell still
        // names it.
        if (cell.mType.isObject() && mPool.isLastReference(child)) {
            mOwner.callDestroy(cell);
            if (mDetached)
                return false;
        }
        // The type is saved first because the cell no longer records it once it is overwritten.
        const VmType kind = cell.mType;
        cell.setRaw(0, VMINT, 0);
        // This is checked again after destroy, which may have copied the reference. A string child
        // has no cells to walk; any other child is pushed to be walked.
        if (!mPool.isLastReference(child)) {
            mPool.release(child);
        } else if (kind == VMSTRING) {
            mPool.release(child);
        } else {
            const int32_t childOffset = mPool.getOffset(child);
            mWork.push_back({child, childOffset, childOffset + mPool.getLength(child)});
        }
    }
    return true;
}

bool VmHeap::releaseValues(PoolReference pr)
{
    // A handle that names nothing raises in getOffset().
    const PoolManager::BlockInfo* block = mPool.find(pr);
    // When find() answers null, getOffset() and getLength() raise for the unknown handle. Offset
    // and length are taken before release() because the cells must be unmarked once the block is
    // freed.
    const int32_t offset = block != nullptr ? block->offset : mPool.getOffset(pr);
    const int32_t length = block != nullptr ? block->length : mPool.getLength(pr);
    const bool freed = mPool.release(pr);
    if (freed)
        std::fill_n(mValueCells.begin() + offset, length, uint8_t{0});
    return freed;
}

int32_t VmHeap::getOffset(const VmData& value) const
{
    return mPool.getOffset(value.mInt);
}

int32_t VmHeap::getLength(const VmData& value) const
{
    return mPool.getLength(value.mInt);
}

int32_t VmHeap::getRefcount(const VmData& value) const
{
    return mPool.getRefcount(value.mInt);
}

VmData& VmHeap::getCell(int32_t index)
{
    VM_CHECK(index >= 0 && index < mSize);
    // Free cells and a string's characters are refused, so characters are never read as a value.
    VM_CHECK(mValueCells[static_cast<std::size_t>(index)] != 0);
    return mCells[index];
}

VmData* VmHeap::getCells(const VmData& value)
{
    return &mCells[mPool.getOffset(value.mInt)];
}

char* VmHeap::getChars(const VmData& value)
{
    return reinterpret_cast<char*>(getCells(value));
}

int32_t VmHeap::measureString(const VmData& value)
{
    const auto index = static_cast<std::size_t>(value.mInt);
    // A handle that names nothing raises in getStringCapacity().
    const PoolManager::BlockInfo* block = mPool.find(value.mInt);
    // Capacity leaves out the block's last byte: a 2-cell block gives 8*2-1 = 15, so strnlen()
    // stops there.
    const int32_t capacity = block != nullptr ? 8 * block->length - 1 : getStringCapacity(value);
    const char* chars = block != nullptr ? blockChars(*block) : getChars(value);
    const auto length = static_cast<int32_t>(
        strnlen(chars, static_cast<std::size_t>(capacity > 0 ? capacity : 0)));
    // Only a string block's characters are written through the paths that forget it.
    if (isString(value.mInt))
        mStringLengths[index] = length;
    return length;
}

int32_t VmHeap::getStringCapacity(const VmData& value) const
{
    return 8 * mPool.getLength(value.mInt) - 1;
}

int32_t VmHeap::detach(VmID ownID)
{
    if (mDetached)
        return 0;
    // Pending frees of retired blocks are done first, so those blocks are not counted as held.
    mPool.settleRetired();
    mDetached = true;
    // -1 is an ID no value has, so ownBlock(), and with it every fast path, finds nothing from now
    // on.
    mLiveID = -1;
    int64_t held = 0;
    int64_t inside = 0;
    for (PoolReference pr = 1; pr <= mPool.getRefTableSize(); ++pr) {
        if (!mPool.isAllocated(pr))
            continue;
        held += mPool.getRefcount(pr);
        // String blocks hold characters rather than values and are not scanned.
        if (isString(pr))
            continue;
        const int32_t offset = mPool.getOffset(pr);
        const int32_t end = offset + mPool.getLength(pr);
        for (int32_t i = offset; i < end; ++i) {
            VmData& cell = mCells[i];
            if (!cell.holdsReference())
                continue;
            // References to this heap's own blocks are counted as held inside it.
            if (cell.mVmID == ownID) {
                ++inside;
                continue;
            }
            try {
                cell.clear(); // another machine's block: give its reference back
            } catch (const VmException& e) {
                ErrorLog::error("VmHeap::detach: %s\n", e.getMessage());
            }
        }
    }
    // Every cell is then emptied without releasing anything, so later destruction touches no
    // counts.
    for (int32_t i = 0; i < mSize; ++i)
        mCells[i].clearRaw();
    // Example: live blocks with 5 references in total, 3 of them found in this heap's cells,
    // answer 2. A negative difference answers 0.
    const int64_t outside = held - inside;
    return outside > 0 ? static_cast<int32_t>(outside) : 0;
}
