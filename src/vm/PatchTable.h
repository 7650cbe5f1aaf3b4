#pragma once
// ID fix-ups of a class-file load: the maps of member IDs that changed since the file was
// compiled (per file-local class), the tables of code operands that hold member IDs ("PT"
// chunks), and the rewriting of those operands.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "chuff/ChuffReader.h"

class VmCode;

class FixIDsMap {
public:
    virtual ~FixIDsMap() = default;

    // Starts the entry of a class, dropping the previous entry when it received no patch.
    // False when the class has an entry already (which then becomes current).
    bool openClass(int32_t classID);
    // False when there is no current entry, or the old ID is already mapped elsewhere.
    bool addPatch(int32_t oldID, int32_t newID);
    // The new ID, or the old one when nothing is recorded.
    int32_t lookup(int32_t classID, int32_t oldID) const;
    // Recorded changes over all classes.
    int32_t changeCount() const;

private:
    using Changes = std::map<int32_t, int32_t>;
    std::map<int32_t, Changes> mClasses;
    std::map<int32_t, Changes>::iterator mCurrent;
    bool mCurrentValid = false;
};

// (operand offset, file-local class ID) pairs, in the order read.
class LoaderPatchTable : public ChuffObj, public std::vector<std::pair<uint32_t, uint32_t>> {
};

// "PT": u16 table number, then pairs of u16 offset delta and u16 class ID.
class PatchTableReader : public ChuffChunkReader {
public:
    static constexpr uint16_t TABLE_COUNT = 2;

    PatchTableReader(ChuffReader& owner, LoaderPatchTable* tables)
        : ChuffChunkReader(owner, "PT"), mTables(tables)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    LoaderPatchTable* mTables; // TABLE_COUNT of them
};

// Rewrites each listed operand whose ID changed. False (logged) when an operand lies
// beyond the end of the code; nothing is patched then.
bool patchCode(std::vector<uint8_t>& code, const LoaderPatchTable& table, const FixIDsMap& map,
               const std::string& codeName);

// Gives every pending method of the code's classes its final ID and slot; false (logged)
// when the changes contradict each other.
bool renumberMethods(VmCode& code, FixIDsMap& methodMap);
