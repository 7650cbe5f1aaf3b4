#pragma once
// The code of one compilation: the instructions of every method it defines, in emission
// order, the constant pool, the two patch tables that locate member IDs of classes in the
// code, the listing, and the class-file writer.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "chuff/Chuff.h"
#include "chuff/DebugStream.h"
#include "language/ConstantPool.h"
#include "language/IDList.h"
#include "language/OpCodes.h"

class ClassSymbol;
class ClassSymbolTable;

// One patch table: (operand offset, class ID) entries in registration order.
class PatchTable {
public:
    explicit PatchTable(uint16_t number) : mNumber(number) {}

    void add(uint32_t operandOffset, uint16_t classID) { mEntries.emplace_back(operandOffset, classID); }
    void clear() { mEntries.clear(); }

    uint16_t number() const { return mNumber; }
    const std::vector<std::pair<uint32_t, uint16_t>>& entries() const { return mEntries; }

private:
    uint16_t mNumber;
    std::vector<std::pair<uint32_t, uint16_t>> mEntries;
};

class CodeStream {
public:
    // The largest code a class file can hold.
    static constexpr uint32_t kMaxCodeSize = 65535;

    CodeStream();
    ~CodeStream();
    CodeStream(const CodeStream&) = delete;
    CodeStream& operator=(const CodeStream&) = delete;

    // Lists the instruction, then appends it. A null instruction (a failed make) is ignored.
    OpCode* emit(std::unique_ptr<OpCode> instruction);
    // Appends without listing.
    OpCode* append(std::unique_ptr<OpCode> instruction);

    ConstantPool::handle constant(int32_t value) { return mPool.add(value); }
    ConstantPool::handle constant(float value) { return mPool.add(value); }
    ConstantPool::handle constant(const std::string& value) { return mPool.add(value); }

    // Category 0 (a variable) goes to table 1, category 1 (a procedure) to table 0.
    void addPatch(int category, uint32_t operandOffset, uint16_t classID);

    // Writes the whole class file: the search path, the constants, the compiled class
    // after the classes it depends on, then the other classes of the class table, the
    // code and the patch tables. True when the whole file was written and no internal check
    // failed meanwhile; code that the format cannot hold is refused before anything is
    // written (limitProblem tells why).
    bool writeVMF(std::ostream& out, ClassSymbol& compiledClass, const ClassSymbolTable& classTable,
                  const std::string& searchPath);
    // The same into a file: written beside it under a temporary name and renamed over it
    // only when complete, so a failed write keeps the last good class file.
    bool writeVMFFile(const std::string& path, ClassSymbol& compiledClass, const ClassSymbolTable& classTable,
                      const std::string& searchPath);
    const std::string& limitProblem() const { return mLimitProblem; }

    // Steps of writing the class file, in this order (constants first: the size of a
    // constant load depends on its pool index).
    bool writeConstants(Chuff& file);
    void assignOffsets();
    // The problem that keeps this code out of a class file (too much code, too many
    // constants, a string or a jump too long), or an empty text.
    std::string checkLimits() const;
    bool writeCode(Chuff& file);
    void registerPatches();
    bool writePatchTables(Chuff& file);

    // The code size once offsets are assigned.
    uint32_t codeSize() const;

    const IDList<OpCode>& instructions() const { return mInstructions; }
    ConstantPool& pool() { return mPool; }
    const PatchTable& patchTable(int number) const { return number == 0 ? mPatches0 : mPatches1; }
    DebugStream& listing() { return mListing; }
    OutVMF& outVMF() { return *mOutVMF; }

private:
    IDList<OpCode> mInstructions;
    ConstantPool mPool;
    PatchTable mPatches0{0};
    PatchTable mPatches1{1};
    DebugStream mListing;
    std::unique_ptr<OutVMF> mOutVMF;
    std::string mLimitProblem;
};

// Resets the process-wide state of the code writer at the start of a compilation: the
// label counter and the listing's name width.
void resetCodeStreamState();
