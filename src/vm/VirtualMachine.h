#pragma once
// One script object's machine: its object, the code it runs, operand and call stacks, heap,
// named data, and the settings that limit and trace its runs.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "util/RCObject.h"
#include "vm/CodeTranslation.h"
#include "vm/InterpreterCallStack.h"
#include "vm/PoolManager.h"
#include "vm/StackOps.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmData.h"
#include "vm/VmMachine.h"

enum RunResult : int32_t {
    EXIT_NORMAL = 1,
    EXIT_YIELD = 2,
    EXIT_BREAKPOINT = 3,
    EXIT_ABORT = 4,
    EXIT_TIMESLICE = 5,
    EXIT_RANUNTILRETURN = 6,
    EXIT_MAXTICKS = 7,
    EXIT_NOTRUNNABLE = 8,
    EXIT_THROW = 9,
    EXIT_BADTARGET = 10,
    EXIT_NOMETHOD = 11,
    EXIT_DEADVM = 12,
};

inline bool isRunSuccess(int32_t result)
{
    return result == EXIT_NORMAL || result == EXIT_RANUNTILRETURN;
}

class VirtualMachine : public VmMachine {
public:
    using AbortCallback = void (*)(const std::string& text);
    using NamedDataTable = std::map<std::string, VmData>;

    VirtualMachine();
    ~VirtualMachine() override;

    const std::string& getName() const override { return mName; }
    const std::string& getLoadedClassName() const { return mLoadedName; }
    StackOps& getStackOps() { return *mStackOps; }
    void setOwnerID(int32_t id) { mOwnerID = id; }
    int32_t getOwnerID() const { return mOwnerID; }
    bool enforcesScenarioRules() const { return mScenarioRules; }

    bool loadVMF(const std::string& path, bool allowFilesystem, const std::string& spec);
    bool loadClass(const std::string& name, const std::string& spec);
    virtual bool instantiateLoadedClass(VmClass* cls, const std::string& spec);
    bool initWithSystemObject(const std::string& className, const std::string& systemClassName);
    bool initWithAnySystemObject(const std::string& className, const std::string& spec);
    bool initWithoutSystemObject(const std::string& className);
    VmClassID allocateAndClearObject(const std::string& className);
    void allocateObject(VmClassID classID);

    int32_t callMethod(const std::string& name, int32_t budget, VmData* target);
    int32_t invokeMethod(int32_t index, VmData* target, int32_t budget);
    int32_t invokeHandler(const VmData& handler, int32_t budget);
    void callDestroy(const VmData& object) override;
    void reset();

    bool isInstanceOf(const VmData& value, const std::string& className);
    bool isInstanceOfClassID(const VmData& value, VmClassID classID);
    VmData getNamedData(uint16_t table, const std::string& className, const std::string& name);
    void printState(std::ostream& out);

    void jumpToMethod(const VmClass& cls, int32_t index);
    void setCode(VmCode* code);
    int32_t run(int32_t budget);
    int32_t run() { return run(0); }
    static void setAbortCallback(AbortCallback callback);

    // State for natives, proxies and tests.
    VmCode* getCode() const { return mCode.get(); }
    int32_t getPC() const { return mPC; }
    void setPC(int32_t pc) { mPC = pc; }
    bool isResumable() const { return mResumable; }
    uint32_t getMaxTicks() const { return mMaxTicks; }
    void setMaxTicks(uint32_t maxTicks) { mMaxTicks = maxTicks; }
    bool getTrace() const { return mTrace; }
    void setTrace(bool trace) { mTrace = trace; }
    const VmData& getThis() const { return mThis; }
    CallStack& getCallStack() { return mCallStack; }
    // A string of this machine with n characters' capacity and no text.
    VmData makeString(int32_t n);

private:
    // The instruction cycle until the state is not 0 (or the code ends: 0).
    int32_t loop(int32_t budget);
    // One instruction cycle's action; answers the new state (0 to go on).
    int32_t execute(uint8_t opcode);
    // The fast path's store of value into cell (through holder's reference, if any); false,
    // changing nothing, where the general path must do it.
    // Frees an object whose last reference goes, where the general path would call no
    // destroy method and free nothing else; false, changing nothing, otherwise.
    bool fastFree(VmHeap& heap, const VmData& object, const std::vector<VmClass*>& classes);
    static bool storeFast(VmHeap& heap, VmData& cell, const VmData& value,
                          PoolManager::BlockInfo* holder);
    // A compiled concatenation run as one step (StringConcatenation.cpp): with the total
    // length on top of the stack and the bytes after NEWSTRING at pc, the pairs of SWAP,
    // APPENDSTRING it ran (at most maxPairs), or 0 with nothing changed.
    static int32_t concatenateInPlace(VmHeap& heap, VmID ownID, VmData* sp, const VmData* base,
                                      const uint8_t* bytes, uint32_t pc, uint32_t size, uint32_t maxPairs);
    // The cells of the newest frame's object, found once and kept while neither the frame
    // nor its object can change (InterpreterLoop.cpp): blocks never move, and the frame's
    // reference keeps its block alive.
    struct FrameCells {
        CallStack& calls;
        VmData* cells = nullptr;
        uint32_t length = 0; // 0: not known, or no object whose fields the fast paths may reach
        bool known = false;
        // The object's block where it was found with the cells (length not 0), and the heap's
        // block moves then: while they stay, the frame's reference is counted through it.
        PoolManager::BlockInfo* block = nullptr;
        uint32_t blockMoves = 0;
        // The same for the object in frame field 0 (the one the method runs for), named by
        // the 8 bytes of its value: only the general path frees an object that a frame
        // field still names, so a handle seen again is the same block.
        uint64_t thisKey = 0;
        int32_t thisHandle = 0;
        VmData* thisCells = nullptr;
        uint32_t thisLength = 0;
    };
    static void findFrameCells(FrameCells& frame, VmHeap& heap);
    static void findThisCells(FrameCells& frame, const VmData& object, uint64_t key, VmHeap& heap);
    static VmData* frameCell(FrameCells& frame, int32_t field, VmHeap& heap);
    static PoolManager::BlockInfo* frameBlock(const FrameCells& frame, const VmHeap& heap);
    // Operands of fused sequences (InterpreterLoop.cpp).
    static VmData* thisFieldCell(int32_t field, VmHeap& heap, FrameCells& frame);
    static VmData* fusedCell(uint8_t kind, int32_t arg, VmData* sp, VmData* base, VmHeap& heap,
                             FrameCells& frame, VmID ownID);
    static bool fusedInt(uint8_t kind, int32_t arg, VmData* sp, VmData* base, VmHeap& heap,
                         FrameCells& frame, VmCode* code, VmID ownID, int32_t& value,
                         const VmData*& cell);
    static bool elementInt(const fused::Op& f, VmData* sp, VmData* base, VmHeap& heap,
                           FrameCells& frame, VmCode* code, VmID ownID, int32_t& value,
                           const VmData*& cell);
    // Runs a block in register form (BlockTranslation.h) on the stack whose top is sp, within
    // the countdown; ran is false, and nothing changed, where its inputs do not all hold.
    struct BlockOutcome {
        VmData* sp;
        uint32_t countdown;
        int32_t pc;
        bool ran;
    };
    static BlockOutcome runBlock(const block::Program& program, const block::Block& blk, VmData* sp,
                                 uint32_t countdown, VmHeap& heap, FrameCells& frame, VmCode* code,
                                 VmID ownID);
    int32_t readByte();
    int32_t readShort();
    // Logs an exception that ends a run and hands its text to the abort callback.
    static void reportAbort(const std::string& text);
    static AbortCallback& abortCallback();
    void traceInstruction();
    int32_t invokeFrame(bool isStatic);
    int32_t invokeIndirect();
    int32_t doReturn();
    void invokeNative();
    int32_t downcast();
    // APPENDSTRING on two live strings, as one bulk move; false leaves it to the general path.
    bool appendString(const VmData& src, VmData& dest);

    RCPtr<VmCode> mCode;
    const std::vector<uint8_t>* mBytes;
    int32_t mPC = 0;
    bool mResumable = false;
    std::string mName;
    uint32_t mMaxTicks = 200000;
    bool mTrace = false;
    bool mScenarioRules = true;
    int32_t mOwnerID = 0;
    std::vector<NamedDataTable> mNamedData;
    std::string mLoadedName;
    VmData mThis;
    CallStack mCallStack;
    std::unique_ptr<StackOps> mStackOps;
    // Call-stack depth and operand-stack height where the innermost invocation began: an
    // aborting instruction clears down to them, so an outer run keeps its own frames.
    int32_t mBaseDepth = 0;
    uint32_t mBaseHeight = 0;

    // Where a native call found the machine: restored when the call ends for good.
    struct Invocation {
        int32_t depth;
        RCPtr<VmCode> code;
        int32_t pc;
        uint32_t height;
    };
    // Back to where the call began: frames, code and pc; a failed call also drops its values.
    void unwindTo(const Invocation& saved, int32_t result);
    int32_t mInvokeNesting = 0;
    // The outermost call that stopped resumable, for the run that resumes it.
    std::optional<Invocation> mSuspended;
};
