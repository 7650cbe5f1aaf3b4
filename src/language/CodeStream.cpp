/*
 * Collects the instructions, constants and patch entries of one compilation and writes them as a
 * chunked VMF class file. Instructions enter through emit or append, and constants enter the pool
 * through constant. Patch entries arrive through addPatch only when registerPatches asks each
 * instruction for its own. writeVMF runs a fixed sequence: number the pool by use, assign offsets,
 * check limits, then write the path, constant, class, code and patch-table chunks. writeVMFFile
 * builds that file in memory before it touches the file on disk.
 */
#include "language/CodeStream.h"

#include <sstream>

#include "language/ClassFileWriter.h"
#include "language/ConstantLists.h"
#include "language/InternalError.h"
#include "language/SymbolTable.h"
#include "util/FileReplace.h"
#include "language/OpLabel.h"
#include "util/ErrorLog.h"

namespace {

// "CD": the bytes of every instruction in list order.
class BytecodeStream : public ChuffChunkWriter {
public:
    // Holds a reference to the instruction list, so it is used only as a temporary inside
    // writeCode.
    BytecodeStream(Chuff& file, const IDList<OpCode>& instructions)
        : ChuffChunkWriter(file, "CD"), mInstructions(instructions)
    {
    }

protected:
    bool writeBody(CountedOutput& out) override
    {
        // Each instruction writes its own bytes, and the first one that fails ends the body with
        // false.
        for (const OpCode* op = mInstructions.head(); op != nullptr; op = op->getNext()) {
            if (!op->VMF(out))
                return false;
        }
        return true;
    }

private:
    const IDList<OpCode>& mInstructions;
};

// "PT": the table number, then (delta, class ID) pairs; a delta beyond 16 bits is
// written as FFFF, 0000 steps first.
class PatchTableWriter : public ChuffChunkWriter {
public:
    PatchTableWriter(Chuff& file, const PatchTable& table) : ChuffChunkWriter(file, "PT"), mTable(table) {}

protected:
    bool writeBody(CountedOutput& out) override
    {
        ChuffU16(mTable.number()).write(out);
        uint32_t previous = 0;
        for (const auto& [offset, classID] : mTable.entries()) {
            // Offsets are stored as distances from the previous entry, the first from 0. For an
            // entry at 70000 after one at 0, the loop writes FFFF, 0000 once and leaves 4465,
            // which is written with the class ID.
            uint32_t delta = offset - previous;
            while (delta > 0xFFFFu) {
                ChuffU16(0xFFFF).write(out);
                ChuffU16(0).write(out);
                delta -= 0xFFFFu;
            }
            ChuffU16(static_cast<uint16_t>(delta)).write(out);
            ChuffU16(classID).write(out);
            previous = offset;
        }
        return true;
    }

private:
    const PatchTable& mTable;
};

} // namespace

// Called between compilations, because the label counter and the name width outlive any one
// CodeStream.
void resetCodeStreamState()
{
    OpLabel::resetCounter();
    OpCode::resetLongestName();
}

CodeStream::CodeStream() : mOutVMF(std::make_unique<OutVMF>()) {}

CodeStream::~CodeStream()
{
    mOutVMF.reset();
    mPatches0.clear();
    mPatches1.clear();
    mPool.clear();
    mInstructions.clear();
}

OpCode* CodeStream::emit(std::unique_ptr<OpCode> instruction)
{
    if (!instruction)
        return nullptr;
    // The instruction is printed, after "emitting", only when a listing stream is set; append
    // never prints.
    if (!mListing.isNull()) {
        mListing << "emitting ";
        instruction->print(mListing.stream());
    }
    return mInstructions.append(std::move(instruction));
}

OpCode* CodeStream::append(std::unique_ptr<OpCode> instruction)
{
    if (!instruction)
        return nullptr;
    return mInstructions.append(std::move(instruction));
}

void CodeStream::addPatch(int category, uint32_t operandOffset, uint16_t classID)
{
    if (category == 0)
        mPatches1.add(operandOffset, classID);
    else if (category == 1)
        mPatches0.add(operandOffset, classID);
}

bool CodeStream::writeConstants(Chuff& file)
{
    ConstantLists lists(file);
    // sortByUse numbers the entries again. With no constant added since writeVMF numbered them,
    // the counts and map order are unchanged, so each index stays the same. checkLimits allows at
    // most 65536 entries, so the cast keeps every index.
    for (const ConstantPool::SortedEntry& item : mPool.sortByUse())
        item.constant->addToLists(lists, static_cast<uint16_t>(item.entry->index));
    return lists.write();
}

void CodeStream::assignOffsets()
{
    // Offsets are a running sum of sizes: sizes 3, 1, 5 give offsets 0, 3, 4.
    int32_t sum = 0;
    for (OpCode* op = mInstructions.head(); op != nullptr; op = op->getNext()) {
        op->setOffset(sum);
        sum += op->size();
    }
}

uint32_t CodeStream::codeSize() const
{
    const OpCode* last = mInstructions.tail();
    // Valid only after assignOffsets. The end of the last instruction is the total, so offsets 0,
    // 3, 4 with sizes 3, 1, 5 give 9. An empty list gives 0.
    return last != nullptr ? static_cast<uint32_t>(last->getOffset() + last->size()) : 0;
}

std::string CodeStream::checkLimits() const
{
    std::string problem = mPool.checkLimits();
    if (!problem.empty())
        return problem;
    const uint32_t size = codeSize();
    if (size > kMaxCodeSize)
        return formatString("%u bytes of code (at most %u)", size, kMaxCodeSize);
    // Displacements depend on the assigned offsets, and each must fit a signed 16-bit operand.
    for (const OpCode* op = mInstructions.head(); op != nullptr; op = op->getNext()) {
        const auto* jump = dynamic_cast<const OpJump*>(op);
        if (jump != nullptr && (jump->displacement() < -32768 || jump->displacement() > 32767))
            return formatString("a jump of %d bytes (at most 32767)", jump->displacement());
    }
    return std::string();
}

bool CodeStream::writeCode(Chuff& file)
{
    return BytecodeStream(file, mInstructions).write();
}

void CodeStream::registerPatches()
{
    for (OpCode* op = mInstructions.head(); op != nullptr; op = op->getNext())
        op->addPatches(*this);
}

bool CodeStream::writePatchTables(Chuff& file)
{
    return PatchTableWriter(file, mPatches0).write() && PatchTableWriter(file, mPatches1).write();
}

bool CodeStream::writeVMF(std::ostream& out, ClassSymbol& compiledClass, const ClassSymbolTable& classTable,
                          const std::string& searchPath)
{
    // Numbering the constants fixes the size of every constant load, so the limits can be
    // checked before the first byte is written.
    mPool.sortByUse();
    assignOffsets();
    // Kept so that limitProblem can report why the write was refused.
    mLimitProblem = checkLimits();
    if (!mLimitProblem.empty()) {
        ErrorLog::error("CodeStream::writeVMF(): %s: the class cannot be written\n", mLimitProblem.c_str());
        return false;
    }

    // A check that fails while writing (a class without a class type, say) leaves a file
    // the loader would take for a good one: it fails the write.
    const uint32_t internalErrors = internalErrorCount();
    // A fresh writer replaces any from an earlier call, so outVMF refers to this file afterwards.
    mOutVMF = std::make_unique<OutVMF>();
    OutVMF& file = *mOutVMF;
    file.open(out);
    file.setUpClassFileLayout();
    file.writeHeaderLine("VMF", 1, 2);
    if (!PathWriter(file, searchPath).write())
        return false;
    writeConstants(file);
    // Offsets are assigned again after writeConstants has renumbered the pool, because the size of
    // a constant load follows its index.
    assignOffsets();
    writeWithWalker(compiledClass, file);
    for (const auto& cls : classTable.classes()) {
        // Classes already written, such as the compiled class and those written with it, are
        // skipped. A failure ends the write at once.
        if (!cls->isWritten() && !writeWithWalker(*cls, file))
            return false;
    }
    writeCode(file);
    // Patch entries carry operand offsets, which are final only now, so they are collected after
    // the code is written.
    registerPatches();
    writePatchTables(file);
    // Both a sound writer state and an unchanged internal-error count are needed for success.
    const bool complete = file.ok() && internalErrorCount() == internalErrors;
    file.close();
    return complete && out.good();
}

bool CodeStream::writeVMFFile(const std::string& path, ClassSymbol& compiledClass, const ClassSymbolTable& classTable,
                              const std::string& searchPath)
{
    // Building the file in memory first means a refused or failed write never reaches the file on
    // disk.
    std::ostringstream bytes;
    if (!writeVMF(bytes, compiledClass, classTable, searchPath))
        return false;
    // Receives the reason that replaceFileContents gives for a failure, for the error message.
    std::string reason;
    // Class files are data that the game and other tools read: readable by all.
    if (util::replaceFileContents(path, bytes.str(), &reason, 0644) != util::ReplaceResult::Replaced) {
        ErrorLog::error("CodeStream::writeVMF(): %s cannot be written (%s); the old file is kept\n", path.c_str(),
                        reason.c_str());
        return false;
    }
    return true;
}
