// Compiled concatenation: the parts' total length, NEWSTRING, then one SWAP, APPENDSTRING pair
// per part. Where the parts are live strings of this heap whose lengths add up to the total,
// the new string is made with their text in place, without the '?' fill that the appends
// would overwrite, and the parts' references go in the order the appends drop them: the
// same blocks, handles, counts and stack as the instructions one by one.

#include <cstring>

#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmHeap.h"

int32_t VirtualMachine::concatenateInPlace(VmHeap& heap, VmID ownID, VmData* sp, const VmData* base, const uint8_t* bytes,
                           uint32_t pc, uint32_t size, uint32_t maxPairs)
{
    constexpr uint32_t kMostParts = 16;
    const int32_t total = sp[-1].mInt;
    if (total <= 0) // nothing to fill
        return 0;
    // The checks come first: each part a live string of this heap, one that appears more than
    // once holding a reference for each time (the appends drop one each).
    PoolReference handles[kMostParts];
    const char* texts[kMostParts]; // cells never move
    int32_t lengths[kMostParts];
    uint32_t pairs = 0;
    int64_t sum = 0;
    while (sum < total) {
        if (pairs == kMostParts || pairs == maxPairs || sp - base < static_cast<std::ptrdiff_t>(pairs) + 2 ||
            pc + 2 * pairs + 2 > size || bytes[pc + 2 * pairs] != op::SWAP ||
            bytes[pc + 2 * pairs + 1] != op::APPENDSTRING)
            return 0;
        const VmData& part = sp[-2 - static_cast<std::ptrdiff_t>(pairs)];
        if (part.mType.mTypeID != VMSTRING)
            return 0;
        const PoolManager::BlockInfo* block = heap.ownBlock(part);
        if (block == nullptr)
            return 0;
        int32_t uses = 1;
        for (uint32_t i = 0; i < pairs; ++i)
            uses += handles[i] == part.mInt ? 1 : 0;
        if (block->refcount < uses)
            return 0;
        handles[pairs] = part.mInt;
        texts[pairs] = heap.blockChars(*block);
        lengths[pairs] = heap.stringLength(part);
        sum += lengths[pairs++];
    }
    if (sum != total)
        return 0;
    char* chars = nullptr;
    const PoolReference made = heap.tryAllocateChars(static_cast<std::size_t>(total), chars);
    if (made == 0)
        return 0;
    int32_t at = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        std::memcpy(chars + at, texts[i], static_cast<std::size_t>(lengths[i]));
        at += lengths[i];
    }
    heap.setStringLength(made, total);
    for (uint32_t i = 0; i < pairs; ++i) {
        VmData& part = sp[-2 - static_cast<std::ptrdiff_t>(i)];
        if (heap.canFastDrop(part))
            heap.fastDrop(part);
        else
            heap.freeLastString(part.mInt);
        part.clearRaw();
    }
    sp[-1].clearRaw();
    sp[-1 - static_cast<std::ptrdiff_t>(pairs)].storeRaw(ownID, VMSTRING, made);
    return static_cast<int32_t>(pairs);
}
