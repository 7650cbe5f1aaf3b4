/*
 * Applies ID changes to code loaded from a class file. FixIDsMap keeps, for each class, old-to-new
 * ID changes: openClass picks the current class, addPatch records into it, and lookup answers
 * later queries. PatchTableReader parses a "PT" chunk into one of TABLE_COUNT tables of (code
 * offset, class) pairs. patchCode then rewrites each listed 16-bit little-endian operand through
 * the map. openClass must precede addPatch, and tables must be read before patchCode runs.
 */
#include "vm/PatchTable.h"

#include <iomanip>
#include <sstream>

#include "chuff/ClassFileChunkReaders.h"
#include "util/ErrorLog.h"

bool FixIDsMap::openClass(int32_t classID)
{
    // Only the current entry is erased. The std::map iterator held in mCurrent stays valid across
    // later insertions.
    if (mCurrentValid && mCurrent->second.empty()) {
        mClasses.erase(mCurrent);
        mCurrentValid = false;
    }
    const auto inserted = mClasses.emplace(classID, Changes());
    mCurrent = inserted.first;
    mCurrentValid = true;
    return inserted.second;
}

bool FixIDsMap::addPatch(int32_t oldID, int32_t newID)
{
    if (!mCurrentValid)
        return false;
    if (ErrorLog::isEnabled('T'))
        ErrorLog::writeLine("FixIDsMap::addPatch: for class " + std::to_string(mCurrent->first) + ", change ID " +
                            std::to_string(oldID) + " to " + std::to_string(newID));
    // emplace never overwrites. With 5→7 recorded, adding 5→7 again returns true, while 5→8
    // returns false and 7 stays.
    const auto inserted = mCurrent->second.emplace(oldID, newID);
    // The same change twice is harmless; two different ones for one ID are not.
    return inserted.second || inserted.first->second == newID;
}

int32_t FixIDsMap::lookup(int32_t classID, int32_t oldID) const
{
    // The trace prefix is built only when tracing is on.
    const bool trace = ErrorLog::isEnabled('T');
    const std::string call = trace ? "FixIDsMap::lookup(" + std::to_string(classID) + "," + std::to_string(oldID) + ")"
                                   : std::string();
    const auto cls = mClasses.find(classID);
    if (cls == mClasses.end()) {
        if (trace)
            ErrorLog::writeLine(call + " didn't find class " + std::to_string(classID));
        return oldID;
    }
    const auto change = cls->second.find(oldID);
    if (change == cls->second.end()) {
        if (trace)
            ErrorLog::writeLine(call + " didn't find old ID " + std::to_string(oldID));
        return oldID;
    }
    if (trace)
        ErrorLog::writeLine(call + " returning " + std::to_string(change->second));
    return change->second;
}

int32_t FixIDsMap::changeCount() const
{
    int32_t count = 0;
    // A class entry with no changes adds 0.
    for (const auto& cls : mClasses)
        count += static_cast<int32_t>(cls.second.size());
    return count;
}

ChuffObj* PatchTableReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t, std::istream& data)
{
    ChuffU16 table;
    // A failed read of the table number calls fail(). An out-of-range number returns null without
    // it.
    if (!table.read(data)) {
        fail();
        return nullptr;
    }
    if (table.value() >= TABLE_COUNT)
        return nullptr;
    const bool trace = ErrorLog::isEnabled('v');
    if (trace)
        ErrorLog::writeLine("PT chunk: type " + std::to_string(table.value()));
    // Entries are appended, so a second chunk with the same table number extends that table.
    LoaderPatchTable& target = mTables[table.value()];
    uint32_t offset = 0;
    for (;;) {
        ChuffU16 delta;
        // Running out of data at a delta is the normal end of the chunk. A delta without its class
        // ID is corruption.
        if (!delta.read(data))
            return &target;
        ChuffU16 classID;
        if (!classID.read(data)) {
            fail();
            if (ErrorLog::isEnabled('e'))
                ErrorLog::writeLine("Corrupted PT chunk entry");
            return nullptr;
        }
        // Offsets are running sums of the deltas. The pairs (4,3), (2,0), (6,9) give entries at 4
        // and 12. Class 0 only advances the offset, which lets a gap exceed 65535.
        offset += delta.value();
        if (classID.value() == 0)
            continue; // only advances
        target.emplace_back(offset, classID.value());
        if (trace) {
            std::ostringstream line;
            line << "  operand at " << std::hex << std::setw(4) << std::setfill('0') << offset << std::dec
                 << " is for class " << classID.value();
            ErrorLog::writeLine(line.str());
        }
    }
}

bool patchCode(std::vector<uint8_t>& code, const LoaderPatchTable& table, const FixIDsMap& map,
               const std::string& codeName)
{
    // The table comes from the file: every operand must lie inside the code.
    for (const auto& [offset, classID] : table) {
        // Every offset is checked before any byte is written, so a failure leaves the code
        // unchanged. The sum is taken in 64 bits so it cannot wrap.
        if (static_cast<uint64_t>(offset) + 2 > code.size()) {
            ErrorLog::error("VmCode::Load(%s): patch table operand at %04x lies beyond the end of the code (%zu "
                            "bytes)\n",
                            codeName.c_str(), offset, code.size());
            return false;
        }
    }
    for (const auto& [offset, classID] : table) {
        // Little-endian: the bytes 0x34 0x12 give 0x1234.
        const int32_t oldID = code[offset] | (code[offset + 1] << 8);
        const int32_t newID = map.lookup(static_cast<int32_t>(classID), oldID);
        // An unchanged ID is neither written nor logged.
        if (newID == oldID)
            continue;
        // The low byte is written first, and only the low 16 bits of the new ID are kept.
        code[offset] = static_cast<uint8_t>(newID & 0xff);
        code[offset + 1] = static_cast<uint8_t>((newID >> 8) & 0xff);
        if (ErrorLog::isEnabled('Z')) {
            std::ostringstream line;
            line << "Patching " << std::hex << std::setw(4) << std::setfill('0') << offset << std::dec
                 << ": operand " << oldID << " to " << newID;
            ErrorLog::writeLine(line.str());
        }
    }
    return true;
}
