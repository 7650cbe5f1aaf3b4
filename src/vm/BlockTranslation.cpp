#include "vm/BlockTranslation.h"

#include <algorithm>

#include "vm/IntegerArithmetic.h"
#include "vm/Opcode.h"

namespace block {
namespace {

// A value on the model stack: an entry slot as it was, a register, or a constant.
struct Value {
    enum Kind : uint8_t { SLOT, REG, CONST } kind = CONST;
    int32_t x = 0;
    bool operator==(const Value&) const = default;
};

// What a block makes of an entry slot.
enum Use : uint8_t { UNUSED, INT, REF, ARRAY };

struct Slot {
    Use use = UNUSED;
    int32_t reg = -1;
};

struct Cell {
    uint8_t code; // CELL_FIELD, CELL_THIS, CELL_REF
    int32_t arg;
    uint8_t mode;
};

struct Array {
    uint8_t code; // ARRAY_FIELD, ARRAY_SLOT
    int32_t arg;
};

// An exit back to the start: the slot registers' next values (Put::pos: the slot register).
struct Loop {
    uint32_t exit;
    std::vector<Put> moves;
};

// The registers a body micro-op reads (up to two, -1: none) and writes (-1: none).
void registersOf(const Micro& m, int32_t& read1, int32_t& read2, int32_t& written)
{
    read1 = read2 = written = -1;
    if ((m.code >= ADD_RR && m.code < ADD_RI) || (m.code >= BR_RR_EQ && m.code <= BR_RR_GE)) {
        read1 = m.a;
        read2 = m.b;
    } else if ((m.code >= ADD_RI && m.code <= SGE) || m.code == MOV || (m.code >= BR_RI_EQ && m.code <= BR_R_GE)) {
        read1 = m.a;
    } else if (m.code == STORE || m.code == ELOAD) {
        read1 = m.b;
    } else if (m.code == ESTORE) {
        read1 = m.b;
        read2 = m.d;
    }
    if ((m.code >= ADD_RR && m.code <= SGE) || m.code == MOVI || m.code == MOV || m.code == LOAD ||
        m.code == ELOAD)
        written = m.d;
}

bool hasExit(const Micro& m)
{
    return m.code == DIV_RR || m.code == REM_RR || m.code == ELOAD || m.code == ESTORE ||
           (m.code >= BR_RR_EQ && m.code <= LOOP);
}

using op::isGetField;
using op::isGetRef;
using op::isSetField;
using op::isSetRef;

bool isBranch(uint8_t c)
{
    return c >= op::IFEQ && c <= op::IFGE;
}

// The binary operation's micro-op (RR form), or EXIT where the opcode is none.
uint8_t binaryCode(uint8_t opcode)
{
    switch (opcode) {
    case op::IADD: return ADD_RR;
    case op::ISUB: return SUB_RR;
    case op::IMUL: return MUL_RR;
    case op::IAND: return AND_RR;
    case op::IOR: return OR_RR;
    case op::IXOR: return XOR_RR;
    case op::ISHL: return SHL_RR;
    case op::ISHR: return SHR_RR;
    case op::IUSHR: return USHR_RR;
    case op::ICMP: return CMP_RR;
    case op::IDIV: return DIV_RR;
    case op::IREM: return REM_RR;
    default: return EXIT;
    }
}

// A binary operation on two constants, as the plain instruction gives it; false for a
// division by zero.
bool fold(uint8_t code, int32_t a, int32_t b, int32_t& r)
{
    switch (code) {
    case ADD_RR: r = vmint::wrapAdd(a, b); return true;
    case SUB_RR: r = vmint::wrapSub(a, b); return true;
    case MUL_RR: r = vmint::wrapMul(a, b); return true;
    case AND_RR: r = a & b; return true;
    case OR_RR: r = a | b; return true;
    case XOR_RR: r = a ^ b; return true;
    case SHL_RR: r = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)); return true;
    case SHR_RR: r = a >> (b & 31); return true;
    case USHR_RR: r = static_cast<int32_t>(static_cast<uint32_t>(a) >> (b & 31)); return true;
    case CMP_RR: r = vmint::clampedDifference(a, b); return true;
    case DIV_RR:
        if (b == 0)
            return false;
        r = vmint::quotient(a, b);
        return true;
    case REM_RR:
        if (b == 0)
            return false;
        r = vmint::remainder(a, b);
        return true;
    default: return false;
    }
}

int32_t shortAt(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The block's translation: the model stack and everything the micro-ops need.
class Translator {
public:
    Translator(const std::vector<uint8_t>& bytes, std::size_t at, int32_t most)
        : mBytes(bytes), mStart(static_cast<int32_t>(at)), mMost(most)
    {
    }

    // Translates up to mMost instructions; the number translated is instructions().
    bool run();
    int32_t instructions() const { return mCount; }
    void emit(Program& program) const;

private:
    bool has(int32_t pc, int32_t n) const { return pc >= 0 && static_cast<std::size_t>(pc + n) <= mBytes.size(); }
    uint8_t byteAt(int32_t pc) const { return mBytes[static_cast<std::size_t>(pc)]; }
    int32_t shortOperand(int32_t pc) const { return shortAt(mBytes, static_cast<std::size_t>(pc)); }

    // Makes the model hold at least depth + 1 values, exposing entry slots below it.
    bool need(int32_t depth);
    Value& at(int32_t depth) { return mStack[mStack.size() - 1 - static_cast<std::size_t>(depth)]; }
    Value pop()
    {
        const Value v = mStack.back();
        mStack.pop_back();
        return v;
    }
    bool push(Value v);
    // An integer operand: a register (false for a constant, which is in imm), or failure.
    bool intOperand(const Value& v, bool& isConstant, int32_t& reg, int32_t& imm);
    // A register holding the value (constants are set into a new one).
    bool intRegister(const Value& v, int32_t& reg);
    bool useSlot(int32_t slot, Use use);
    bool newRegister(int32_t& reg);
    int32_t cell(uint8_t code, int32_t arg, uint8_t mode);
    // A cell read into a register (one that holds its value already where no store since
    // may have changed it), or written from one.
    bool loadCell(uint8_t code, int32_t arg, int32_t& reg);
    bool storeCell(uint8_t code, int32_t arg, int32_t reg);
    int32_t array(uint8_t code, int32_t arg);
    // An exit with the stack image now; false where the image is one the block cannot leave.
    bool addExit(int32_t pc, uint32_t& index);
    bool step(int32_t& pc, bool& done);
    bool binary(uint8_t opcode, int32_t pc, int32_t& next, bool& done);
    bool element(int32_t pc, int32_t arrayLength, uint8_t arrayCode, int32_t arrayArg, int32_t& next);
    // Ends the block with a branch's micro-op: on to next where its test fails, to target
    // where it holds.
    bool branch(Micro m, int32_t next, int32_t target, bool& done);
    void branchTo(Micro m, uint32_t notTaken, uint32_t taken);
    void close(uint32_t exit);
    bool coalesce(Put& move);
    const Loop* loopOf(uint32_t exit) const;

    const std::vector<uint8_t>& mBytes;
    const int32_t mStart;
    const int32_t mMost;
    int32_t mCount = 0;
    int32_t mLow = 0;
    int32_t mRoom = 0;
    int32_t mRegisters = 0;
    std::vector<Value> mStack; // the model, deepest first, from mLow cells below the entry top
    std::vector<Slot> mSlots;
    std::vector<Cell> mCells;
    std::vector<Array> mArrays;
    std::vector<int32_t> mKnown = std::vector<int32_t>(kMaxCells, -1); // by cell: its value's register
    std::vector<std::pair<int32_t, int32_t>> mPool; // constant index, register
    std::vector<Micro> mInputs;
    std::vector<Micro> mBody;
    std::vector<Exit> mExits;
    std::vector<std::vector<int32_t>> mInPlace; // by exit: the entry slots in their own cells
    std::vector<Put> mPuts;
    std::vector<Loop> mLoops;
    std::vector<int32_t> mVisited;
};

bool Translator::need(int32_t depth)
{
    while (static_cast<int32_t>(mStack.size()) <= depth) {
        if (mLow >= 100)
            return false;
        mStack.insert(mStack.begin(), Value{Value::SLOT, mLow});
        mSlots.push_back(Slot{});
        ++mLow;
    }
    return true;
}

bool Translator::push(Value v)
{
    mStack.push_back(v);
    mRoom = std::max(mRoom, static_cast<int32_t>(mStack.size()) - mLow);
    return mRoom < 100;
}

bool Translator::newRegister(int32_t& reg)
{
    if (mRegisters >= kMaxRegisters)
        return false;
    reg = mRegisters++;
    return true;
}

bool Translator::useSlot(int32_t slot, Use use)
{
    Slot& s = mSlots[static_cast<std::size_t>(slot)];
    if (s.use != UNUSED && s.use != use)
        return false;
    s.use = use;
    if (use == INT && s.reg < 0) {
        if (!newRegister(s.reg))
            return false;
        Micro m;
        m.code = IN_SLOT;
        m.d = static_cast<uint8_t>(s.reg);
        m.imm = slot;
        mInputs.push_back(m);
    }
    return true;
}

bool Translator::intOperand(const Value& v, bool& isConstant, int32_t& reg, int32_t& imm)
{
    isConstant = v.kind == Value::CONST;
    if (isConstant) {
        imm = v.x;
        return true;
    }
    if (v.kind == Value::REG) {
        reg = v.x;
        return true;
    }
    if (!useSlot(v.x, INT))
        return false;
    reg = mSlots[static_cast<std::size_t>(v.x)].reg;
    return true;
}

bool Translator::intRegister(const Value& v, int32_t& reg)
{
    bool isConstant = false;
    int32_t imm = 0;
    if (!intOperand(v, isConstant, reg, imm))
        return false;
    if (!isConstant)
        return true;
    if (!newRegister(reg))
        return false;
    Micro m;
    m.code = MOVI;
    m.d = static_cast<uint8_t>(reg);
    m.imm = imm;
    mBody.push_back(m);
    return true;
}

int32_t Translator::cell(uint8_t code, int32_t arg, uint8_t mode)
{
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i].code == code && mCells[i].arg == arg) {
            mCells[i].mode |= mode;
            return static_cast<int32_t>(i);
        }
    }
    if (static_cast<int32_t>(mCells.size()) >= kMaxCells)
        return -1;
    mCells.push_back(Cell{code, arg, mode});
    return static_cast<int32_t>(mCells.size()) - 1;
}

bool Translator::loadCell(uint8_t code, int32_t arg, int32_t& reg)
{
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i].code == code && mCells[i].arg == arg && mKnown[i] >= 0) {
            reg = mKnown[i];
            return true;
        }
    }
    const int32_t c = cell(code, arg, kLoaded);
    if (c < 0 || !newRegister(reg))
        return false;
    Micro m;
    m.code = LOAD;
    m.d = static_cast<uint8_t>(reg);
    m.a = static_cast<uint8_t>(c);
    mBody.push_back(m);
    mKnown[static_cast<std::size_t>(c)] = reg;
    return true;
}

bool Translator::storeCell(uint8_t code, int32_t arg, int32_t reg)
{
    const int32_t c = cell(code, arg, kStored);
    if (c < 0)
        return false;
    Micro m;
    m.code = STORE;
    m.a = static_cast<uint8_t>(c);
    m.b = static_cast<uint8_t>(reg);
    mBody.push_back(m);
    // Two cells may be one (a reference to a field): the others' values are not known now.
    std::fill(mKnown.begin(), mKnown.end(), -1);
    mKnown[static_cast<std::size_t>(c)] = reg;
    return true;
}

int32_t Translator::array(uint8_t code, int32_t arg)
{
    for (std::size_t i = 0; i < mArrays.size(); ++i)
        if (mArrays[i].code == code && mArrays[i].arg == arg)
            return static_cast<int32_t>(i);
    if (static_cast<int32_t>(mArrays.size()) >= kMaxArrays)
        return -1;
    mArrays.push_back(Array{code, arg});
    return static_cast<int32_t>(mArrays.size()) - 1;
}

bool Translator::addExit(int32_t pc, uint32_t& index)
{
    Exit e;
    e.pc = pc;
    e.count = static_cast<uint8_t>(mCount);
    const int32_t depth = static_cast<int32_t>(mStack.size());
    e.delta = static_cast<int8_t>(depth - mLow);
    // Every entry slot that is no longer in its own cell was taken as an integer (or is a
    // reference, which holds no count); arrays stay where they were.
    for (int32_t k = 0; k < mLow; ++k) {
        const int32_t own = mLow - 1 - k;
        const bool inPlace = own < depth && mStack[static_cast<std::size_t>(own)] == Value{Value::SLOT, k};
        const Use use = mSlots[static_cast<std::size_t>(k)].use;
        if (!inPlace && use == ARRAY)
            return false;
        if (!inPlace && use == UNUSED && !useSlot(k, INT))
            return false;
    }
    e.putBegin = static_cast<uint32_t>(mPuts.size());
    for (int32_t i = 0; i < depth; ++i) {
        const Value& v = mStack[static_cast<std::size_t>(i)];
        Put put;
        put.pos = static_cast<int8_t>(i - mLow);
        if (v.kind == Value::SLOT) {
            if (mLow - 1 - v.x == i)
                continue; // in its own cell
            const Slot& s = mSlots[static_cast<std::size_t>(v.x)];
            if (s.use != UNUSED && s.use != INT)
                return false; // a reference or an array copied: counts would change
            if (!useSlot(v.x, INT))
                return false;
            put.reg = static_cast<uint8_t>(mSlots[static_cast<std::size_t>(v.x)].reg);
        } else if (v.kind == Value::REG) {
            put.reg = static_cast<uint8_t>(v.x);
        } else {
            put.constant = true;
            put.imm = v.x;
        }
        mPuts.push_back(put);
    }
    e.putEnd = static_cast<uint32_t>(mPuts.size());
    std::vector<int32_t> inPlace;
    for (int32_t k = 0; k < mLow; ++k) {
        const int32_t own = mLow - 1 - k;
        if (own < depth && mStack[static_cast<std::size_t>(own)] == Value{Value::SLOT, k})
            inPlace.push_back(k);
    }
    // Back to the start with the same stack depth: the slot registers take their new values,
    // when no move overwrites another's source.
    if (pc == mStart && depth == mLow) {
        Loop loop{static_cast<uint32_t>(mExits.size()), {}};
        bool loops = true;
        std::vector<int32_t> targets;
        for (int32_t k = 0; k < mLow && loops; ++k) {
            const Value& v = mStack[static_cast<std::size_t>(mLow - 1 - k)];
            const Slot& s = mSlots[static_cast<std::size_t>(k)];
            if (v == Value{Value::SLOT, k})
                continue;
            if (s.use != INT) {
                loops = false; // a slot the block never reads now holds a value of its own
                break;
            }
            Put move;
            move.pos = static_cast<int8_t>(s.reg);
            if (v.kind == Value::CONST) {
                move.constant = true;
                move.imm = v.x;
            } else {
                move.reg = static_cast<uint8_t>(v.kind == Value::REG ? v.x : mSlots[static_cast<std::size_t>(v.x)].reg);
            }
            targets.push_back(s.reg);
            loop.moves.push_back(move);
        }
        for (const Put& move : loop.moves)
            if (!move.constant && std::find(targets.begin(), targets.end(), move.reg) != targets.end())
                loops = false;
        if (loops)
            mLoops.push_back(loop);
    }
    index = static_cast<uint32_t>(mExits.size());
    mExits.push_back(e);
    mInPlace.push_back(std::move(inPlace));
    return true;
}

const Loop* Translator::loopOf(uint32_t exit) const
{
    for (const Loop& loop : mLoops)
        if (loop.exit == exit)
            return &loop;
    return nullptr;
}

bool Translator::branch(Micro m, int32_t next, int32_t target, bool& done)
{
    uint32_t notTaken = 0;
    uint32_t taken = 0;
    if (!addExit(next, notTaken) || !addExit(target, taken))
        return false;
    branchTo(m, notTaken, taken);
    done = true;
    return true;
}

void Translator::branchTo(Micro m, uint32_t notTaken, uint32_t taken)
{
    // The side that goes back to the start follows the branch: a taken one swaps with the
    // other under the opposite test.
    if (loopOf(taken) != nullptr) {
        static const uint8_t opposite[] = {1, 0, 5, 4, 3, 2}; // EQ NE LT LE GT GE
        const uint8_t first = m.code >= BR_R_EQ ? BR_R_EQ : m.code >= BR_RI_EQ ? BR_RI_EQ : BR_RR_EQ;
        m.code = static_cast<uint8_t>(first + opposite[m.code - first]);
        std::swap(notTaken, taken);
    }
    m.exit = taken;
    mBody.push_back(m);
    close(notTaken);
}

// A move whose source is the result of one body micro-op, read by nothing after it but
// itself, becomes that micro-op's destination: the register then needs no move.
bool Translator::coalesce(Put& move)
{
    if (move.constant)
        return false;
    const int32_t target = move.pos;
    const int32_t source = move.reg;
    int32_t def = -1;
    for (std::size_t i = 0; i < mBody.size(); ++i) {
        int32_t r1 = 0;
        int32_t r2 = 0;
        int32_t w = 0;
        registersOf(mBody[i], r1, r2, w);
        if (w == source)
            def = static_cast<int32_t>(i);
        if (w == target)
            return false;
    }
    if (def < 0)
        return false;
    // Nothing after the definition reads the target's old value, in micro-ops or in the
    // stack images of exits taken after it.
    for (std::size_t i = static_cast<std::size_t>(def) + 1; i < mBody.size(); ++i) {
        int32_t r1 = 0;
        int32_t r2 = 0;
        int32_t w = 0;
        registersOf(mBody[i], r1, r2, w);
        if (r1 == target || r2 == target)
            return false;
    }
    std::vector<uint32_t> later;
    for (std::size_t i = static_cast<std::size_t>(def) + 1; i < mBody.size(); ++i)
        if (hasExit(mBody[i]))
            later.push_back(mBody[i].exit);
    for (const Loop& loop : mLoops)
        later.push_back(loop.exit);
    later.push_back(static_cast<uint32_t>(mExits.size()) - 1);
    if (mExits.size() >= 2)
        later.push_back(static_cast<uint32_t>(mExits.size()) - 2);
    // (A slot left in its own cell is written from its register where the block loops.)
    int32_t slot = 0;
    while (mSlots[static_cast<std::size_t>(slot)].reg != target)
        ++slot;
    for (const uint32_t e : later) {
        for (uint32_t i = mExits[e].putBegin; i < mExits[e].putEnd; ++i)
            if (!mPuts[i].constant && mPuts[i].reg == target)
                return false;
        const std::vector<int32_t>& inPlace = mInPlace[e];
        if (std::find(inPlace.begin(), inPlace.end(), slot) != inPlace.end())
            return false;
    }
    // Renamed: the definition, the reads after it, and those exits' images.
    mBody[static_cast<std::size_t>(def)].d = static_cast<uint8_t>(target);
    for (std::size_t i = static_cast<std::size_t>(def) + 1; i < mBody.size(); ++i) {
        Micro& m = mBody[i];
        int32_t r1 = 0;
        int32_t r2 = 0;
        int32_t w = 0;
        registersOf(m, r1, r2, w);
        const bool twoReads = r2 >= 0;
        if (r1 == source && (m.code == STORE || m.code == ELOAD || m.code == ESTORE))
            m.b = static_cast<uint8_t>(target);
        else if (r1 == source)
            m.a = static_cast<uint8_t>(target);
        if (twoReads && r2 == source)
            (m.code == ESTORE ? m.d : m.b) = static_cast<uint8_t>(target);
    }
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    for (const uint32_t e : later)
        for (uint32_t i = mExits[e].putBegin; i < mExits[e].putEnd; ++i)
            if (!mPuts[i].constant && mPuts[i].reg == source)
                mPuts[i].reg = static_cast<uint8_t>(target);
    return true;
}

void Translator::close(uint32_t exit)
{
    Micro m;
    m.exit = exit;
    const Loop* found = loopOf(exit);
    if (found == nullptr) {
        m.code = EXIT;
        mBody.push_back(m);
        return;
    }
    std::vector<Put> moves;
    for (Put move : found->moves) {
        // A value that goes to two slots keeps its register.
        const auto sameSource = [&](const Put& other) { return !other.constant && other.reg == move.reg; };
        if (move.constant || std::count_if(found->moves.begin(), found->moves.end(), sameSource) > 1 ||
            !coalesce(move))
            moves.push_back(move);
    }
    m.code = LOOP;
    m.b = static_cast<uint8_t>(mExits[exit].count);
    const auto at = static_cast<int32_t>(mBody.size());
    m.imm = moves.empty() ? -at : 1;
    mBody.push_back(m);
    if (moves.empty())
        return;
    for (const Put& move : moves) {
        Micro mv;
        mv.d = static_cast<uint8_t>(move.pos);
        if (move.constant) {
            mv.code = MOVI;
            mv.imm = move.imm;
        } else {
            mv.code = MOV;
            mv.a = move.reg;
        }
        mBody.push_back(mv);
    }
    Micro again;
    again.code = AGAIN;
    again.imm = -static_cast<int32_t>(mBody.size());
    mBody.push_back(again);
}

bool Translator::binary(uint8_t opcode, int32_t pc, int32_t& next, bool& done)
{
    if (!need(1))
        return false;
    const uint8_t code = binaryCode(opcode);
    const Value vb = at(0);
    const Value va = at(1);
    bool aConst = false;
    bool bConst = false;
    int32_t ra = 0;
    int32_t rb = 0;
    int32_t ia = 0;
    int32_t ib = 0;
    if (!intOperand(va, aConst, ra, ia) || !intOperand(vb, bConst, rb, ib))
        return false;
    // Compare and branch: one micro-op.
    if (opcode == op::ICMP && has(pc + 1, 3) && isBranch(byteAt(pc + 1)) && mCount + 2 <= mMost &&
        !(aConst && bConst)) {
        if (aConst && !intRegister(va, ra))
            return false;
        const uint8_t test = static_cast<uint8_t>(byteAt(pc + 1) - op::IFEQ);
        pop();
        pop();
        mCount += 2;
        Micro m;
        m.code = static_cast<uint8_t>((bConst ? BR_RI_EQ : BR_RR_EQ) + test);
        m.a = static_cast<uint8_t>(ra);
        m.b = static_cast<uint8_t>(rb);
        m.imm = ib;
        return branch(m, pc + 4, pc + 4 + static_cast<int16_t>(shortOperand(pc + 2)), done);
    }
    const bool division = code == DIV_RR || code == REM_RR;
    if (aConst && bConst) {
        int32_t r = 0;
        if (!fold(code, ia, ib, r))
            return false; // a division by zero: the plain path reports it
        pop();
        pop();
        mStack.push_back(Value{Value::CONST, r});
    } else {
        Micro m;
        if (division && !bConst) {
            // A zero divisor leaves the block before the division.
            if (!addExit(pc, m.exit))
                return false;
        }
        if (division && bConst && ib == 0)
            return false;
        if (aConst && !intRegister(va, ra))
            return false;
        int32_t r = 0;
        if (!newRegister(r))
            return false;
        m.code = static_cast<uint8_t>(bConst ? code + kBinaryCount : code);
        m.d = static_cast<uint8_t>(r);
        m.a = static_cast<uint8_t>(ra);
        m.b = static_cast<uint8_t>(rb);
        m.imm = ib;
        mBody.push_back(m);
        pop();
        pop();
        mStack.push_back(Value{Value::REG, r});
    }
    ++mCount;
    next = pc + 1;
    return true;
}

// An element access: the index (and for a store the value below it) on the model stack, then
// the array pushed by arrayLength bytes, LDRENTRY and an element load or store.
bool Translator::element(int32_t pc, int32_t arrayLength, uint8_t arrayCode, int32_t arrayArg, int32_t& next)
{
    const int32_t ldr = pc + arrayLength;
    const bool store = isSetRef(byteAt(ldr + 1));
    const int32_t instructions = (arrayCode == ARRAY_FIELD ? 2 : 1) + 2;
    if (mCount + instructions > mMost || !need(store ? 1 : 0))
        return false;
    int32_t index = 0;
    int32_t value = 0;
    if (!intRegister(at(0), index) || (store && !intRegister(at(1), value)))
        return false;
    if (arrayCode == ARRAY_SLOT) {
        // The array's slot, counted from the stack before it is pushed.
        const Value& v = at(arrayArg);
        if (v.kind != Value::SLOT || !useSlot(v.x, ARRAY))
            return false;
        arrayArg = v.x;
    }
    const int32_t a = array(arrayCode, arrayArg);
    if (a < 0)
        return false;
    Micro m;
    // An index outside the array, or an element that is no integer (a load) or holds a
    // reference (a store), leaves the block before the array is pushed.
    if (!addExit(pc, m.exit))
        return false;
    m.a = static_cast<uint8_t>(a);
    m.b = static_cast<uint8_t>(index);
    pop();
    if (store) {
        pop();
        std::fill(mKnown.begin(), mKnown.end(), -1); // an element may be a referenced cell
        m.code = ESTORE;
        m.d = static_cast<uint8_t>(value);
    } else {
        int32_t r = 0;
        if (!newRegister(r))
            return false;
        m.code = ELOAD;
        m.d = static_cast<uint8_t>(r);
        if (!push(Value{Value::REG, r}))
            return false;
    }
    mBody.push_back(m);
    mCount += instructions;
    next = ldr + 2;
    return true;
}

// Translates the instruction at pc; done when it ends the block (a branch).
bool Translator::step(int32_t& pc, bool& done)
{
    const uint8_t opcode = byteAt(pc);
    int32_t next = pc + 1;
    const auto pushConstant = [&](int32_t value, int32_t length) {
        if (!has(pc, length) || !push(Value{Value::CONST, value}))
            return false;
        next = pc + length;
        ++mCount;
        return true;
    };
    switch (opcode) {
    case op::LDICONST_0:
    case op::LDICONST_1:
    case op::LDICONST_M1:
        if (!pushConstant(opcode == op::LDICONST_0 ? 0 : opcode == op::LDICONST_1 ? 1 : -1, 1))
            return false;
        break;
    case op::BIPUSH:
        if (!has(pc, 2) || !pushConstant(static_cast<int8_t>(byteAt(pc + 1)), 2))
            return false;
        break;
    case op::B2IPUSH:
        if (!has(pc, 3) || !pushConstant(static_cast<int16_t>(shortOperand(pc + 1)), 3))
            return false;
        break;
    case op::LDIC1:
    case op::LDIC2: {
        const int32_t length = opcode == op::LDIC1 ? 2 : 3;
        if (!has(pc, length))
            return false;
        const int32_t index = length == 2 ? byteAt(pc + 1) : shortOperand(pc + 1);
        int32_t reg = -1;
        for (const auto& [i, r] : mPool)
            if (i == index)
                reg = r;
        if (reg < 0) {
            if (!newRegister(reg))
                return false;
            mPool.emplace_back(index, reg);
            Micro m;
            m.code = IN_POOL;
            m.d = static_cast<uint8_t>(reg);
            m.imm = index;
            mInputs.push_back(m);
        }
        if (!push(Value{Value::REG, reg}))
            return false;
        ++mCount;
        pc += length;
        return true;
    }
    case op::DUP:
    case op::RDUP: {
        const int32_t n = opcode == op::DUP ? 0 : (has(pc, 2) ? byteAt(pc + 1) : -1);
        if (n < 0 || !need(n))
            return false;
        // A slot pushed for an element access.
        if (opcode == op::RDUP && has(pc, 4) && byteAt(pc + 2) == op::LDRENTRY &&
            (isGetRef(byteAt(pc + 3)) || isSetRef(byteAt(pc + 3))))
            return element(pc, 2, ARRAY_SLOT, n, pc);
        if (!push(at(n)))
            return false;
        ++mCount;
        pc = opcode == op::DUP ? pc + 1 : pc + 2;
        return true;
    }
    case op::POP: {
        if (!need(0))
            return false;
        const Value v = pop();
        if (v.kind == Value::SLOT && !useSlot(v.x, INT))
            return false;
        ++mCount;
        break;
    }
    case op::SWAP: {
        if (!need(1))
            return false;
        std::swap(at(0), at(1));
        ++mCount;
        break;
    }
    case op::SINK:
    case op::BUBBLE: {
        if (!has(pc, 2))
            return false;
        const int32_t n = byteAt(pc + 1);
        if (n < 1 || !need(n))
            return false;
        const auto top = mStack.end() - 1;
        const auto deep = mStack.end() - 1 - n;
        if (opcode == op::SINK)
            std::rotate(deep, top, mStack.end()); // the top goes n down
        else
            std::rotate(deep, deep + 1, mStack.end()); // the cell n down comes up
        ++mCount;
        next = pc + 2;
        break;
    }
    case op::IADD: case op::ISUB: case op::IMUL: case op::IAND: case op::IOR: case op::IXOR:
    case op::ISHL: case op::ISHR: case op::IUSHR: case op::ICMP: case op::IDIV: case op::IREM:
        if (!binary(opcode, pc, next, done))
            return false;
        pc = next;
        return true;
    case op::INEG: case op::INOT: case op::ISEQ: case op::ISNE: case op::ISLT: case op::ISLE:
    case op::ISGT: case op::ISGE: {
        if (!need(0))
            return false;
        int32_t ra = 0;
        int32_t r = 0;
        if (!intRegister(at(0), ra) || !newRegister(r))
            return false;
        Micro m;
        m.code = opcode == op::INEG   ? uint8_t{NEG}
                 : opcode == op::INOT ? uint8_t{NOT}
                                      : static_cast<uint8_t>(SEQ + (opcode - op::ISEQ));
        m.d = static_cast<uint8_t>(r);
        m.a = static_cast<uint8_t>(ra);
        mBody.push_back(m);
        pop();
        mStack.push_back(Value{Value::REG, r});
        ++mCount;
        break;
    }
    case op::IFEQ: case op::IFNE: case op::IFLT: case op::IFLE: case op::IFGT: case op::IFGE: {
        if (!has(pc, 3) || !need(0))
            return false;
        int32_t ra = 0;
        if (!intRegister(at(0), ra))
            return false;
        pop();
        ++mCount;
        Micro m;
        m.code = static_cast<uint8_t>(BR_R_EQ + (opcode - op::IFEQ));
        m.a = static_cast<uint8_t>(ra);
        return branch(m, pc + 3, pc + 3 + static_cast<int16_t>(shortOperand(pc + 1)), done);
    }
    case op::GOTO: {
        if (!has(pc, 3))
            return false;
        const int32_t target = pc + 3 + static_cast<int16_t>(shortOperand(pc + 1));
        ++mCount;
        if (target == mStart || std::find(mVisited.begin(), mVisited.end(), target) != mVisited.end() ||
            !has(target, 1)) {
            uint32_t exit = 0;
            if (!addExit(target, exit))
                return false;
            close(exit);
            done = true;
            return true;
        }
        pc = target;
        return true;
    }
    case op::GETFRAME: {
        if (!has(pc, 4))
            return false;
        const uint8_t second = byteAt(pc + 1);
        const int32_t field = shortOperand(pc + 2);
        // GETFRAME, GETOFIELD f, LDRENTRY and an element access: an array in a frame field.
        if (second == op::GETOFIELD && has(pc, 6) && byteAt(pc + 4) == op::LDRENTRY &&
            (isGetRef(byteAt(pc + 5)) || isSetRef(byteAt(pc + 5))))
            return element(pc, 4, ARRAY_FIELD, field, pc);
        // GETFRAME, GETOFIELD 0 and a field instruction: a field of this.
        const bool ofThis = second == op::GETOFIELD && field == 0 && has(pc, 7) &&
                            (isGetField(byteAt(pc + 4)) || isSetField(byteAt(pc + 4)));
        const uint8_t access = ofThis ? byteAt(pc + 4) : second;
        const int32_t arg = ofThis ? shortOperand(pc + 5) : field;
        const int32_t instructions = ofThis ? 3 : 2;
        if ((!isGetField(access) && !isSetField(access)) || mCount + instructions > mMost)
            return false;
        const bool load = isGetField(access);
        const uint8_t code = ofThis ? CELL_THIS : CELL_FIELD;
        if (load) {
            int32_t r = 0;
            if (!loadCell(code, arg, r) || !push(Value{Value::REG, r}))
                return false;
        } else {
            int32_t value = 0;
            if (!need(0) || !intRegister(at(0), value) || !storeCell(code, arg, value))
                return false;
            pop();
        }
        mCount += instructions;
        pc += ofThis ? 7 : 4;
        return true;
    }
    case op::GETIREF: case op::GETOREF: case op::GETFREF: case op::GETSREF:
    case op::SETIREF: case op::SETOREF: case op::SETFREF: case op::SETSREF: {
        // Through a reference in an entry slot.
        const bool load = isGetRef(opcode);
        if (!need(load ? 0 : 1) || at(0).kind != Value::SLOT || !useSlot(at(0).x, REF))
            return false;
        const int32_t slot = at(0).x;
        if (load) {
            int32_t r = 0;
            if (!loadCell(CELL_REF, slot, r))
                return false;
            pop();
            mStack.push_back(Value{Value::REG, r});
        } else {
            int32_t value = 0;
            if (!intRegister(at(1), value) || !storeCell(CELL_REF, slot, value))
                return false;
            pop();
            pop();
        }
        ++mCount;
        break;
    }
    default:
        return false;
    }
    pc = next;
    return true;
}

bool Translator::run()
{
    int32_t pc = mStart;
    for (;;) {
        if (!has(pc, 1) || mCount >= mMost)
            break;
        mVisited.push_back(pc);
        // Each step works on copies: a step that fails leaves the state as before it.
        const int32_t count = mCount;
        const std::size_t body = mBody.size();
        const std::size_t inputs = mInputs.size();
        const std::size_t exits = mExits.size();
        const std::size_t puts = mPuts.size();
        const std::size_t loops = mLoops.size();
        const std::size_t cells = mCells.size();
        const std::size_t arrays = mArrays.size();
        const std::size_t pool = mPool.size();
        const int32_t low = mLow;
        const int32_t room = mRoom;
        const int32_t registers = mRegisters;
        const std::vector<Value> stack = mStack;
        const std::vector<Slot> slots = mSlots;
        const std::vector<Cell> cellModes = mCells;
        const std::vector<int32_t> known = mKnown;
        bool done = false;
        int32_t next = pc;
        if (step(next, done) && mCount <= mMost) {
            if (done)
                return mCount >= kShortest;
            pc = next;
            continue;
        }
        mCount = count;
        mBody.resize(body);
        mInputs.resize(inputs);
        mExits.resize(exits);
        mInPlace.resize(exits);
        mPuts.resize(puts);
        mLoops.resize(loops);
        mCells = cellModes;
        mKnown = known;
        mCells.resize(cells);
        mArrays.resize(arrays);
        mPool.resize(pool);
        mLow = low;
        mRoom = room;
        mRegisters = registers;
        mStack = stack;
        mSlots = slots;
        break;
    }
    if (mCount < kShortest)
        return false;
    uint32_t exit = 0;
    if (!addExit(pc, exit))
        return false;
    close(exit);
    return true;
}

void Translator::emit(Program& program) const
{
    Block b;
    b.begin = static_cast<uint32_t>(program.micro.size());
    const auto exitBase = static_cast<uint32_t>(program.exits.size());
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        Micro m;
        m.code = mCells[i].code;
        m.d = static_cast<uint8_t>(i);
        m.a = mCells[i].mode;
        m.imm = mCells[i].arg;
        program.micro.push_back(m);
    }
    for (std::size_t i = 0; i < mArrays.size(); ++i) {
        Micro m;
        m.code = mArrays[i].code;
        m.d = static_cast<uint8_t>(i);
        m.imm = mArrays[i].arg;
        program.micro.push_back(m);
    }
    program.micro.insert(program.micro.end(), mInputs.begin(), mInputs.end());
    b.body = static_cast<uint32_t>(program.micro.size());
    for (Micro m : mBody) {
        m.exit += exitBase;
        program.micro.push_back(m);
    }
    // Where the block loops, its slots' registers run ahead of their cells: every exit
    // writes the integer slots left in their own cells too.
    const bool loops = std::any_of(mBody.begin(), mBody.end(), [](const Micro& m) { return m.code == LOOP; });
    uint8_t count = 0;
    for (std::size_t i = 0; i < mExits.size(); ++i) {
        Exit e = mExits[i];
        count = std::max(count, e.count);
        const auto putBegin = static_cast<uint32_t>(program.puts.size());
        program.puts.insert(program.puts.end(), mPuts.begin() + e.putBegin, mPuts.begin() + e.putEnd);
        for (const int32_t k : loops ? mInPlace[i] : std::vector<int32_t>{}) {
            const Slot& slot = mSlots[static_cast<std::size_t>(k)];
            if (slot.use != INT)
                continue;
            Put put;
            put.pos = static_cast<int8_t>(-1 - k);
            put.reg = static_cast<uint8_t>(slot.reg);
            program.puts.push_back(put);
        }
        e.putBegin = putBegin;
        e.putEnd = static_cast<uint32_t>(program.puts.size());
        program.exits.push_back(e);
    }
    b.count = count;
    b.low = static_cast<uint8_t>(mLow);
    b.room = static_cast<uint8_t>(mRoom);
    b.loops = loops;
    program.blocks.push_back(b);
}

// The instruction's length (opcode and operands).
int32_t lengthAt(const std::vector<uint8_t>& bytes, std::size_t at)
{
    int32_t length = 1;
    for (const OperandInfo* operand : getOpcodeInfo(bytes[at]).operands)
        length += operand->size();
    return length;
}

// Opcodes that a block takes (some only in their sequences).
bool takes(uint8_t c)
{
    switch (c) {
    case op::LDICONST_0: case op::LDICONST_1: case op::LDICONST_M1: case op::BIPUSH: case op::B2IPUSH:
    case op::LDIC1: case op::LDIC2: case op::DUP: case op::RDUP: case op::POP: case op::SWAP:
    case op::SINK: case op::BUBBLE: case op::INEG: case op::INOT: case op::ISEQ: case op::ISNE:
    case op::ISLT: case op::ISLE: case op::ISGT: case op::ISGE: case op::GETFRAME: case op::LDRENTRY:
        return true;
    default:
        return binaryCode(c) != EXIT || isGetField(c) || isSetField(c) || isGetRef(c) || isSetRef(c);
    }
}

} // namespace

bool translate(const std::vector<uint8_t>& bytes, std::size_t at, Program& program)
{
    // Where the longest run leaves an image the block cannot write, a shorter one may not.
    for (int32_t most = kMaxInstructions; most >= kShortest;) {
        Translator t(bytes, at, most);
        if (t.run()) {
            t.emit(program);
            return true;
        }
        if (t.instructions() < kShortest)
            return false;
        most = std::min(most, t.instructions()) - 1;
    }
    return false;
}

std::vector<std::size_t> leaders(const std::vector<uint8_t>& bytes)
{
    std::vector<bool> leader(bytes.size() + 1, false);
    if (!bytes.empty())
        leader[0] = true;
    for (std::size_t at = 0; at < bytes.size();) {
        const uint8_t c = bytes[at];
        const auto next = at + static_cast<std::size_t>(lengthAt(bytes, at));
        const bool jump = isBranch(c) || c == op::GOTO || c == op::IFNULL || c == op::IFNONNULL;
        if (jump && at + 3 <= bytes.size()) {
            const int64_t target = static_cast<int64_t>(at) + 3 + static_cast<int16_t>(shortAt(bytes, at + 1));
            if (target >= 0 && target < static_cast<int64_t>(bytes.size()))
                leader[static_cast<std::size_t>(target)] = true;
        }
        if (next <= bytes.size() && (jump || !takes(c)))
            leader[next] = true;
        at = next;
    }
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (leader[at])
            out.push_back(at);
    return out;
}

} // namespace block
