#include "vm/CodeTranslation.h"

#include <algorithm>
#include <limits>

#include "vm/Opcode.h"

namespace {

using namespace fused;

// The fewest instructions worth a fused step: shorter runs cost more as one generic step
// than the plain path's own pairs (compare and branch, increment, frame fields) do. An
// operation whose result goes into a variable is worth one step from three instructions
// (its store would be the plain path's costliest pair) where its shape has a step of its own.
constexpr int32_t kShortest = 4;
constexpr int32_t kShortestStore = 3;

bool isIntOperation(uint8_t code)
{
    switch (code) {
    case op::IADD: case op::ISUB: case op::IMUL: case op::IDIV: case op::IREM:
    case op::IAND: case op::IOR: case op::IXOR: case op::ISHL: case op::ISHR: case op::IUSHR:
    case op::ICMP:
        return true;
    default:
        return false;
    }
}

using op::isGetField;
using op::isGetRef;
using op::isSetField;
using op::isSetRef;

class Reader;
bool isThisAccess(const Reader& r);

// Reads the instructions of one fused sequence; every read is checked against the end.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, std::size_t at) : mBytes(&bytes), mPos(at) {}

    bool has(std::size_t n) const { return mPos + n <= mBytes->size(); }
    uint8_t peek(std::size_t ahead = 0) const { return (*mBytes)[mPos + ahead]; }
    int32_t shortAt(std::size_t ahead) const
    {
        return static_cast<int32_t>((*mBytes)[mPos + ahead] | ((*mBytes)[mPos + ahead + 1] << 8));
    }
    std::size_t pos() const { return mPos; }
    void skip(std::size_t n) { mPos += n; }

    // One operand pushed by the next instructions. shift: the cells above the starting top
    // now; taken: the starting cells already taken by the operation. Slots are given
    // relative to the stack before the sequence.
    bool operand(int32_t shift, int32_t taken, uint8_t& kind, int32_t& arg, int32_t& instructions)
    {
        if (!has(1))
            return false;
        // Takes an operand of length bytes (all there) standing for count instructions.
        const auto take = [&](uint8_t k, int32_t value, std::size_t length, int32_t count) {
            kind = k;
            arg = value;
            skip(length);
            instructions = count;
            return true;
        };
        switch (peek()) {
        case op::RDUP:
            if (!has(2) || peek(1) < shift)
                return false; // a value the sequence itself pushed
            return has(3) && isGetRef(peek(2)) ? take(REF, peek(1) - shift + taken, 3, 2)
                                               : take(SLOT, peek(1) - shift + taken, 2, 1);
        case op::DUP: // RDUP 0, as hand-written code has it
            if (shift > 0)
                return false;
            return has(2) && isGetRef(peek(1)) ? take(REF, taken, 2, 2) : take(SLOT, taken, 1, 1);
        case op::GETFRAME:
            if (isThisAccess(*this) && isGetField(peek(4)))
                return take(THIS, shortAt(5), 7, 3);
            return has(4) && isGetField(peek(1)) && take(FIELD, shortAt(2), 4, 2);
        case op::LDICONST_0: return take(CONST, 0, 1, 1);
        case op::LDICONST_1: return take(CONST, 1, 1, 1);
        case op::LDICONST_M1: return take(CONST, -1, 1, 1);
        case op::BIPUSH: return has(2) && take(CONST, static_cast<int8_t>(peek(1)), 2, 1);
        case op::B2IPUSH: return has(3) && take(CONST, static_cast<int16_t>(shortAt(1)), 3, 1);
        case op::LDIC1: return has(2) && take(POOL, peek(1), 2, 1);
        case op::LDIC2: return has(3) && take(POOL, shortAt(1), 3, 1);
        default:
            return false;
        }
    }

private:
    const std::vector<uint8_t>* mBytes;
    std::size_t mPos;
};

// GETFRAME, GETOFIELD 0 and a field instruction (its operand there too): a field of the
// object the method runs for, which compiled code keeps in frame field 0.
bool isThisAccess(const Reader& r)
{
    return r.has(7) && r.peek() == op::GETFRAME && r.peek(1) == op::GETOFIELD && r.shortAt(2) == 0;
}

// The pc after a jump instruction whose opcode is at the reader's position.
int32_t jumpTarget(const Reader& r)
{
    return static_cast<int32_t>(r.pos()) + 3 + static_cast<int16_t>(r.shortAt(1));
}

// The signs of a result (below, at, above 0 as bits 0, 1, 2) for which an IFxx branches.
uint8_t takenMask(uint8_t test)
{
    switch (test) {
    case op::IFEQ: return 0b010;
    case op::IFNE: return 0b101;
    case op::IFLT: return 0b001;
    case op::IFLE: return 0b011;
    case op::IFGT: return 0b100;
    default: return 0b110; // IFGE
    }
}

// Adds the result's sink and a closing GOTO; the sequence reads on at r.
void readSink(Reader& r, Op& f, int32_t count)
{
    if (r.has(3) && r.peek() >= op::IFEQ && r.peek() <= op::IFGE) {
        f.sink = BRANCH;
        f.test = takenMask(r.peek());
        f.target = jumpTarget(r);
        r.skip(3);
        f.count = static_cast<uint8_t>(count + 1);
        f.next = static_cast<int32_t>(r.pos());
        return;
    }
    if (isThisAccess(r) && isSetField(r.peek(4))) {
        f.sink = THISSET;
        f.sinkArg = r.shortAt(5);
        f.push = std::max<uint8_t>(f.push, 2);
        r.skip(7);
        count += 3;
    } else if (r.has(4) && r.peek() == op::GETFRAME && isSetField(r.peek(1))) {
        f.sink = FSET;
        f.sinkArg = r.shortAt(2);
        f.push = std::max<uint8_t>(f.push, 2);
        r.skip(4);
        count += 2;
    } else if (r.has(3) && r.peek() == op::RDUP && r.peek(1) >= 1 && isSetRef(r.peek(2))) {
        f.sink = REFSET;
        f.sinkArg = r.peek(1) - 1 + f.consumed;
        f.push = std::max<uint8_t>(f.push, 2);
        r.skip(3);
        count += 2;
    }
    if (r.has(3) && r.peek() == op::GOTO) {
        f.next = jumpTarget(r);
        r.skip(3);
        ++count;
    } else {
        f.next = static_cast<int32_t>(r.pos());
    }
    f.count = static_cast<uint8_t>(count);
}

// An element as the second operand of an operation: an index operand, an array operand
// (a slot or a frame field), LDRENTRY and an element load; shift as for operand().
bool readElementOperand(Reader& r, int32_t shift, Op& f, int32_t& instructions)
{
    Reader element = r;
    int32_t index = 0;
    int32_t array = 0;
    if (!element.operand(shift, 0, f.elemIndexKind, f.elemIndex, index) ||
        !element.operand(shift + 1, 0, f.elemArrayKind, f.elemArray, array) ||
        (f.elemArrayKind != SLOT && f.elemArrayKind != FIELD) || !element.has(2) ||
        element.peek() != op::LDRENTRY || !isGetRef(element.peek(1)))
        return false;
    element.skip(2);
    f.bKind = ELEM;
    f.b = 0;
    instructions = index + array + 2;
    r = element;
    return true;
}

// The second operand, pushed above shift cells of the sequence's own: an element or a plain
// operand. Sets the most cells above the starting top so far.
bool readSecondOperand(Reader& r, int32_t shift, Op& f, int32_t& instructions)
{
    if (readElementOperand(r, shift, f, instructions)) {
        f.push = static_cast<uint8_t>(shift + 2);
        return true;
    }
    f.push = static_cast<uint8_t>(shift + 1);
    return r.operand(shift, 0, f.bKind, f.b, instructions);
}

// Two operands (pushed, or already on the stack), an integer operation, perhaps a second one
// with a constant, and a sink.
bool readBinop(const std::vector<uint8_t>& bytes, std::size_t at, int32_t pushed, Op& f)
{
    Reader r(bytes, at);
    int32_t count = 0;
    int32_t n = 0;
    f = Op{};
    if (pushed == 2) {
        if (!r.operand(0, 0, f.aKind, f.a, n))
            return false;
        count += n;
        if (!readSecondOperand(r, 1, f, n))
            return false;
        count += n;
    } else if (pushed == 1) {
        f.aKind = STACK;
        f.a = 0;
        if (!readSecondOperand(r, 0, f, n))
            return false;
        count += n;
        f.consumed = 1;
    } else {
        f.aKind = STACK;
        f.a = 1;
        f.bKind = STACK;
        f.b = 0;
        f.consumed = 2;
    }
    if (!r.has(1) || !isIntOperation(r.peek()))
        return false;
    f.op = r.peek();
    r.skip(1);
    ++count;
    {
        Reader second = r;
        uint8_t kind = CONST;
        int32_t arg = 0;
        if (f.op != op::ICMP && second.operand(1, f.consumed, kind, arg, n) &&
            (kind == CONST || kind == POOL) && second.has(1) && isIntOperation(second.peek())) {
            f.cKind = kind;
            f.c = arg;
            f.op2 = second.peek();
            second.skip(1);
            count += n + 1;
            f.push = std::max<uint8_t>(f.push, 2);
            r = second;
        }
    }
    readSink(r, f, count);
    return f.count >= kShortestStore && f.push <= kMostPush;
}

// One operand stored in a variable as it is (no operation between).
bool readMove(const std::vector<uint8_t>& bytes, std::size_t at, Op& f)
{
    Reader r(bytes, at);
    int32_t count = 0;
    f = Op{};
    if (!r.operand(0, 0, f.aKind, f.a, count) || f.aKind == CONST || f.aKind == POOL)
        return false;
    f.push = 1;
    readSink(r, f, count);
    return f.count >= kShortest && (f.sink == FSET || f.sink == THISSET || f.sink == REFSET);
}

// An index and an array operand, LDRENTRY and an element load or store.
bool readElement(const std::vector<uint8_t>& bytes, std::size_t at, bool indexOnStack, Op& f)
{
    Reader r(bytes, at);
    int32_t count = 0;
    int32_t n = 0;
    f = Op{};
    if (indexOnStack) {
        f.aKind = STACK;
        f.a = 0;
        f.consumed = 1;
        f.push = 1;
    } else {
        if (!r.operand(0, 0, f.aKind, f.a, n))
            return false;
        count += n;
        f.push = 2;
    }
    if (!r.operand(indexOnStack ? 0 : 1, 0, f.bKind, f.b, n) || (f.bKind != SLOT && f.bKind != FIELD))
        return false;
    count += n;
    if (!r.has(2) || r.peek() != op::LDRENTRY)
        return false;
    const uint8_t access = r.peek(1);
    if (isSetRef(access))
        f.consumed = static_cast<uint8_t>(f.consumed + 1); // the value goes into the element
    else if (!isGetRef(access))
        return false;
    r.skip(2);
    f.count = static_cast<uint8_t>(count + 2);
    f.next = static_cast<int32_t>(r.pos());
    f.sink = isSetRef(access) ? REFSET : PUSH;
    return f.count >= kShortest;
}

// A compiled method's prologue: the frame object made and set, the arguments stored.
bool readFrame(const std::vector<uint8_t>& bytes, std::size_t at, Op& f)
{
    Reader r(bytes, at);
    if (!r.has(5) || r.peek() != op::B2CPUSH || r.peek(3) != op::NEWOBJ || r.peek(4) != op::SETFRAME)
        return false;
    f = Op{};
    f.a = r.shortAt(1);
    r.skip(5);
    int32_t fields[kFrameStores] = {};
    int32_t stores = 0;
    // A field filled twice would need the first value released: such prologues stay plain
    // from there on.
    while (stores < kFrameStores && r.has(4) && r.peek() == op::GETFRAME && isSetField(r.peek(1)) &&
           std::find(fields, fields + stores, r.shortAt(2)) == fields + stores) {
        fields[stores++] = r.shortAt(2);
        r.skip(4);
    }
    f.b = fields[0] | (fields[1] << 16);
    f.c = fields[2] | (fields[3] << 16);
    f.sinkArg = stores;
    f.consumed = static_cast<uint8_t>(stores);
    f.push = 1;
    f.count = static_cast<uint8_t>(3 + 2 * stores);
    f.next = static_cast<int32_t>(r.pos());
    return f.count >= kShortest;
}

// GETFRAME, GET?FIELD and RETURN, or GETFRAME, GETOFIELD and INVOKE: a frame field is the
// result, or the object whose method is called; GETFRAME and INVOKE: a method of the frame's
// own object. Two or three instructions, but each pair's second dispatch is one of the
// costliest.
uint8_t readCallOrReturn(const std::vector<uint8_t>& bytes, std::size_t at, Op& f)
{
    Reader r(bytes, at);
    if (r.has(4) && r.peek() == op::GETFRAME && r.peek(1) == op::INVOKE) {
        f = Op{};
        f.b = r.shortAt(2);
        f.count = 2;
        f.push = 1;
        f.next = static_cast<int32_t>(at) + 4; // where the call returns to
        return SELFCALL;
    }
    if (!r.has(5) || r.peek() != op::GETFRAME || !isGetField(r.peek(1)))
        return 0;
    f = Op{};
    f.a = r.shortAt(2);
    f.count = 3;
    f.push = 1;
    if (r.peek(4) == op::RETURN)
        return RETFIELD;
    if (r.has(7) && r.peek(1) == op::GETOFIELD && r.peek(4) == op::INVOKE) {
        f.b = r.shortAt(5);
        f.next = static_cast<int32_t>(at) + 7; // where the call returns to
        return FIELDCALL;
    }
    return 0;
}

// The shape of an operation's sequence: the most common combinations have their own.
uint8_t binopShape(const Op& f)
{
    const auto imm = [](uint8_t kind) { return kind == CONST || kind == POOL; };
    struct Special {
        uint8_t a, b, sink;
        uint8_t shape;
    };
    static const Special specials[] = {
        {SLOT, SLOT, BRANCH, SLOT_SLOT_BRANCH}, {SLOT, SLOT, PUSH, SLOT_SLOT_PUSH},
        {SLOT, CONST, BRANCH, SLOT_IMM_BRANCH}, {SLOT, REF, BRANCH, SLOT_REF_BRANCH},
        {REF, SLOT, REFSET, REF_SLOT_REFSET},   {FIELD, FIELD, PUSH, FIELD_FIELD_PUSH},
        {FIELD, FIELD, FSET, FIELD_FIELD_FSET}, {FIELD, FIELD, BRANCH, FIELD_FIELD_BRANCH},
        {STACK, CONST, BRANCH, STACK_IMM_BRANCH}, {STACK, FIELD, PUSH, STACK_FIELD_PUSH},
        {FIELD, CONST, PUSH, FIELD_IMM_PUSH},   {FIELD, CONST, BRANCH, FIELD_IMM_BRANCH},
        {STACK, CONST, PUSH, STACK_IMM_PUSH},   {STACK, CONST, FSET, STACK_IMM_FSET},
        {STACK, STACK, PUSH, STACK_STACK_PUSH}, {STACK, STACK, FSET, STACK_STACK_FSET},
        {THIS, FIELD, THISSET, THIS_FIELD_THISSET}, {THIS, CONST, THISSET, THIS_IMM_THISSET},
        {THIS, CONST, BRANCH, THIS_IMM_BRANCH},   {THIS, FIELD, BRANCH, THIS_FIELD_BRANCH},
    };
    if (f.bKind == ELEM)
        return ELEM_BINOP;
    const uint8_t b = imm(f.bKind) ? uint8_t{CONST} : f.bKind;
    for (const Special& special : specials)
        if (special.a == f.aKind && special.b == b && special.sink == f.sink)
            return special.shape;
    return BINOP;
}

// For a comparison with the constant b branched on by test: the values for which the
// branch is taken as one range, low and its span. False where they are no range (none, or
// all but b).
bool takenRange(uint8_t test, int32_t b, int32_t& low, uint32_t& span)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    int32_t high = 0;
    switch (test) {
    case 1: // below
        if (b == kMin)
            return false;
        low = kMin;
        high = b - 1;
        break;
    case 2: low = high = b; break;          // at
    case 3: low = kMin; high = b; break;    // below or at
    case 4: // above
        if (b == kMax)
            return false;
        low = b + 1;
        high = kMax;
        break;
    case 6: low = b; high = kMax; break;    // at or above
    case 7: low = kMin; high = kMax; break; // always
    default: return false;
    }
    span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    return true;
}

// The dispatch code of a shape whose operation has a step of its own (see SLOT_CMP_BRANCH),
// else the shape; a comparison's step gets the range it branches for.
uint8_t narrowedShape(uint8_t shape, Op& f)
{
    const bool addition = (f.op == op::IADD || f.op == op::ISUB) && f.op2 == 0;
    if (shape == STACK_STACK_FSET && addition && f.a == 1 && f.b == 0)
        return STACK_ADD_FSET;
    if (f.bKind != CONST || f.op2 != 0)
        return shape;
    const bool comparison = f.op == op::ICMP && takenRange(f.test, f.b, f.low, f.span);
    if (shape == SLOT_IMM_BRANCH && comparison)
        return SLOT_CMP_BRANCH;
    if (shape == FIELD_IMM_BRANCH && comparison)
        return FIELD_CMP_BRANCH;
    if (shape == FIELD_IMM_PUSH && addition)
        return FIELD_ADD_PUSH;
    return shape;
}

// An operation's sequence at an offset, its operands pushed by it or taken from the stack,
// where it is long enough for a step (see kShortestStore).
bool binop(const std::vector<uint8_t>& bytes, std::size_t at, Op& f)
{
    for (const int32_t pushed : {2, 1, 0}) {
        if (!readBinop(bytes, at, pushed, f))
            continue;
        const uint8_t shape = binopShape(f);
        const bool stored = f.sink == FSET || f.sink == THISSET || f.sink == REFSET;
        if (f.count >= kShortest || (stored && shape != BINOP && shape != ELEM_BINOP))
            return true;
    }
    return false;
}

} // namespace

void CodeTranslation::update(const std::vector<uint8_t>& bytes)
{
    if (mBuilt && mFrom == bytes.data() && mSize == bytes.size())
        return;
    build(bytes);
    mBuilt = true;
    mFrom = bytes.data();
    mSize = bytes.size();
}

void CodeTranslation::build(const std::vector<uint8_t>& bytes)
{
    mCodes.resize(bytes.size());
    mOpOffset.assign(bytes.size(), 0);
    mOps.clear();
    // Every offset is tried, not only the ones a straight reading reaches: a jump may land
    // anywhere, and what runs from an offset depends only on the bytes from there on.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const uint8_t byte = bytes[at];
        mCodes[at] = isShape(byte) || byte == RAW || byte == END ? uint8_t{RAW} : byte;
        Op f;
        uint8_t shape = 0;
        if (readFrame(bytes, at, f))
            shape = FRAME;
        else if (const uint8_t call = readCallOrReturn(bytes, at, f); call != 0)
            shape = call;
        else if (readElement(bytes, at, false, f) || readElement(bytes, at, true, f))
            shape = f.sink == REFSET ? ELEMSET : ELEMGET;
        else if (binop(bytes, at, f))
            shape = binopShape(f);
        else if (readMove(bytes, at, f))
            shape = MOVE;
        // A step that goes on outside the bytes would need the fetch's check: such code
        // (no compiler makes it) runs plain.
        const auto inside = [&](int32_t pc) { return pc >= 0 && static_cast<std::size_t>(pc) <= bytes.size(); };
        if (shape == 0 || (shape != RETFIELD && shape != FIELDCALL && shape != SELFCALL &&
                           (!inside(f.next) || (f.sink == BRANCH && !inside(f.target)))))
            continue;
        mCodes[at] = shape;
        mOpOffset[at] = static_cast<uint32_t>(mOps.size() * sizeof(Op));
        mOps.push_back(f);
    }
    // Blocks start where control can come in from elsewhere, and take an offset only where
    // they go back to their start (a whole loop's round as one step) and stand for more
    // instructions than its fused sequence does: a block run once costs more than the
    // fused sequences of the same instructions. The blocks are kept in storage of their exact
    // size.
    block::Program blocks;
    std::vector<std::pair<std::size_t, uint32_t>> starts;
    for (const std::size_t at : block::leaders(bytes)) {
        const auto index = static_cast<uint32_t>(blocks.blocks.size());
        const std::size_t micro = blocks.micro.size();
        const std::size_t exits = blocks.exits.size();
        const std::size_t puts = blocks.puts.size();
        if (!block::translate(bytes, at, blocks))
            continue;
        const uint8_t fusedCount = isShape(mCodes[at]) ? opAt(at).count : uint8_t{0};
        if (!blocks.blocks.back().loops || blocks.blocks.back().count <= fusedCount) {
            blocks.blocks.pop_back();
            blocks.micro.resize(micro);
            blocks.exits.resize(exits);
            blocks.puts.resize(puts);
            continue;
        }
        starts.emplace_back(at, index);
    }
    mBlocks.blocks.assign(blocks.blocks.begin(), blocks.blocks.end());
    mBlocks.micro.assign(blocks.micro.begin(), blocks.micro.end());
    mBlocks.exits.assign(blocks.exits.begin(), blocks.exits.end());
    mBlocks.puts.assign(blocks.puts.begin(), blocks.puts.end());
    mDispatch = mCodes;
    for (std::size_t at = 0; at < mCodes.size(); ++at)
        if (isShape(mCodes[at]) && mCodes[at] != block::kDispatchCode)
            mDispatch[at] = narrowedShape(mCodes[at], mOps[mOpOffset[at] / sizeof(Op)]);
    mDispatch.push_back(END);
    mBlockIndex.assign(bytes.size(), 0);
    for (const auto& [at, index] : starts) {
        mDispatch[at] = block::kDispatchCode;
        mBlockIndex[at] = index;
    }
}
