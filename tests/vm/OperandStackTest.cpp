/*
 * Tests the operand stack's arithmetic, comparisons, shuffling and reference handling. A table of
 * ArithCase rows drives a parameterized test. Each row names an OperandStack member and the
 * operands to push, and expects either one result on top or an exception message with the number
 * of cells left. Further tests check ICmp's clamped difference against the IsXx tests, the
 * exception classes, the out-of-range shuffles that only log, and that cells leaving the stack
 * release their array references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestMachine.h"
#include "vm/OperandStack.h"
#include "vm/VmException.h"

namespace {

using Op = void (OperandStack::*)();

// An operand as the table writes it.
struct Operand {
    // For Bool and Null the value is ignored: make() builds a VMBOOL-typed value or a default null
    // value.
    enum Kind { Int, Float, Null, Bool } kind;
    double value;

    // Int and Float narrow the double to the stack's 32-bit types, so table values such as kMin
    // pass through exactly.
    VmData make() const
    {
        switch (kind) {
        case Int:
            return VmData(static_cast<int32_t>(value));
        case Float: {
            VmData v;
            v.setFloat(static_cast<float>(value));
            return v;
        }
        case Bool:
            return VmData(VmType(VMBOOL));
        case Null:
            break;
        }
        return VmData();
    }
};

Operand I(double v) { return {Operand::Int, v}; }
Operand F(double v) { return {Operand::Float, v}; }
const Operand kNull{Operand::Null, 0};
const Operand kBool{Operand::Bool, 0};

// One row of the arithmetic table: a null error selects the result check, otherwise the error
// check runs.
struct ArithCase {
    const char* name;
    Op op;
    std::vector<Operand> stack; // bottom first
    // Either the result on top ...
    VmTypeCode resultType;
    // Wide enough to write a result as an expression such as 3000000000 - 4294967296; the check
    // casts it to int32_t.
    int64_t resultInt;
    double resultFloat;
    // ... or the exception's message and the cells left.
    const char* error;
    // On a type error the top operand is popped and the one below stays, leaving 1 cell; on
    // underflow 0 remain.
    int32_t cellsLeft;
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

// ok and okF set error to null and cellsLeft to 0, while fails sets the result type to VMUNKNOWN
// and both results to 0.
ArithCase ok(const char* name, Op op, std::vector<Operand> stack, int64_t result)
{
    return {name, op, std::move(stack), VMINT, result, 0, nullptr, 0};
}
ArithCase okF(const char* name, Op op, std::vector<Operand> stack, double result)
{
    return {name, op, std::move(stack), VMFLOAT, 0, result, nullptr, 0};
}
ArithCase fails(const char* name, Op op, std::vector<Operand> stack, const char* error, int32_t left)
{
    return {name, op, std::move(stack), VMUNKNOWN, 0, 0, error, left};
}

const std::vector<ArithCase>& arithCases()
{
    // Integer ops wrap in 32 bits: 65536 * 65537 is 2^32 + 65536, so IMul leaves 65536, and kMax +
    // 1 gives kMin. Shift counts use their low 5 bits, so 33 shifts by 1 and -1 shifts by 31,
    // turning 1 into kMin. IUShr of -1 by 28 leaves 15, while IShr keeps the sign. ICmp gives a -
    // b clamped to the int32_t range, so kMin - 1 stays kMin. F2I of 3.0e9 keeps its low 32 bits,
    // and I2F rounds 16777217 to 16777216, the nearest float.
    static const std::vector<ArithCase> cases = {
        ok("IAddWraps", &OperandStack::iadd, {I(kMax), I(1)}, kMin),
        ok("ISub", &OperandStack::isub, {I(3), I(10)}, -7),
        ok("ISubWraps", &OperandStack::isub, {I(kMin), I(1)}, kMax),
        ok("IMulLow32Bits", &OperandStack::imul, {I(65536), I(65537)}, 65536),
        ok("IDivTruncates", &OperandStack::idiv, {I(-7), I(2)}, -3),
        ok("IDivMinByMinusOne", &OperandStack::idiv, {I(kMin), I(-1)}, kMin),
        ok("IRemSignOfA", &OperandStack::irem, {I(-7), I(2)}, -1),
        ok("IRemMinByMinusOne", &OperandStack::irem, {I(kMin), I(-1)}, 0),
        ok("IShlBy33", &OperandStack::ishl, {I(1), I(33)}, 2),
        ok("IShlNegativeCount", &OperandStack::ishl, {I(1), I(-1)}, kMin),
        ok("IUShr", &OperandStack::iushr, {I(-1), I(28)}, 15),
        ok("IShrSignFills", &OperandStack::ishr, {I(-1), I(28)}, -1),
        ok("IAnd", &OperandStack::iand, {I(12), I(10)}, 8),
        ok("IOr", &OperandStack::ior, {I(12), I(10)}, 14),
        ok("IXor", &OperandStack::ixor, {I(12), I(10)}, 6),
        ok("ICmpClampsLow", &OperandStack::icmp, {I(kMin), I(1)}, kMin),
        ok("ICmpClampsHigh", &OperandStack::icmp, {I(kMax), I(-1)}, kMax),
        ok("ICmpOrders", &OperandStack::icmp, {I(2), I(5)}, -3),
        ok("INegMin", &OperandStack::ineg, {I(kMin)}, kMin),
        ok("INot", &OperandStack::inot, {I(0)}, -1),
        ok("FCmpLess", &OperandStack::fcmp, {F(1.0), F(2.0)}, -1),
        ok("FCmpEqual", &OperandStack::fcmp, {F(2.0), F(2.0)}, 0),
        ok("FCmpGreater", &OperandStack::fcmp, {F(3.0), F(2.0)}, 1),
        ok("FCmpNaN", &OperandStack::fcmp, {F(kNaN), F(1.0)}, -1),
        ok("FCmpInfinities", &OperandStack::fcmp, {F(kInf), F(kInf)}, -1),
        ok("F2ITruncates", &OperandStack::f2i, {F(-2.7)}, -2),
        ok("F2ILow32Bits", &OperandStack::f2i, {F(3.0e9)}, 3000000000LL - 4294967296LL),
        ok("F2INaN", &OperandStack::f2i, {F(kNaN)}, 0),
        ok("F2ISaturatesHigh", &OperandStack::f2i, {F(1.0e30)}, -1),
        ok("F2ISaturatesLow", &OperandStack::f2i, {F(-1.0e30)}, 0),
        ok("F2IInfinity", &OperandStack::f2i, {F(-kInf)}, 0),
        ok("IsEq", &OperandStack::iseq, {I(0)}, 1),
        ok("IsNe", &OperandStack::isne, {I(0)}, 0),
        ok("IsLtOfMax", &OperandStack::islt, {I(kMax)}, 0),
        ok("IsLt", &OperandStack::islt, {I(-1)}, 1),
        ok("IsLe", &OperandStack::isle, {I(0)}, 1),
        ok("IsGt", &OperandStack::isgt, {I(0)}, 0),
        ok("IsGe", &OperandStack::isge, {I(0)}, 1),
        okF("FAdd", &OperandStack::fadd, {F(1.5), F(2.25)}, 3.75),
        okF("FSub", &OperandStack::fsub, {F(1.5), F(2.25)}, -0.75),
        okF("FMul", &OperandStack::fmul, {F(1.5), F(-2.0)}, -3.0),
        okF("FDiv", &OperandStack::fdiv, {F(1.0), F(4.0)}, 0.25),
        okF("FNeg", &OperandStack::fneg, {F(1.5)}, -1.5),
        okF("I2F", &OperandStack::i2f, {I(16777217)}, 16777216.0),
        fails("IDivByZero", &OperandStack::idiv, {I(7), I(0)},
              "File: vm/OperandStack Line: 241 'Integer divide by zero'", 1),
        fails("IRemByZero", &OperandStack::irem, {I(7), I(0)},
              "File: vm/OperandStack Line: 258 'Integer divide by zero'", 1),
        fails("FDivByMinusZero", &OperandStack::fdiv, {F(1.0), F(-0.0)},
              "File: vm/OperandStack Line: 327 'Floating point divide by zero'", 1),
        fails("FDivByNaN", &OperandStack::fdiv, {F(1.0), F(kNaN)},
              "File: vm/OperandStack Line: 327 'Floating point divide by zero'", 1),
        fails("IAddMixed", &OperandStack::iadd, {I(1), F(1.0)},
              "File: vm/OperandStack Line: 185 'Incorrect operand types to IAdd'", 1),
        fails("IAddBool", &OperandStack::iadd, {kBool, I(1)},
              "File: vm/OperandStack Line: 185 'Incorrect operand types to IAdd'", 1),
        fails("IAddOneOperand", &OperandStack::iadd, {I(1)},
              "File: vm/OperandStack Line: 182 'Stack underflow'", 0),
        fails("IAddEmpty", &OperandStack::iadd, {},
              "File: vm/OperandStack Line: 97 'Stack underflow'", 0),
        fails("FAddInt", &OperandStack::fadd, {F(1.0), I(1)},
              "File: vm/OperandStack Line: 271 'Incorrect operand types to FAdd'", 1),
        fails("ISubType", &OperandStack::isub, {kNull, I(1)},
              "File: vm/OperandStack Line: 199 'Incorrect operand types to ISub'", 1),
        fails("IMulType", &OperandStack::imul, {F(1), I(1)},
              "File: vm/OperandStack Line: 224 'Incorrect operand types to IMult'", 1),
        fails("IDivType", &OperandStack::idiv, {F(1), I(1)},
              "File: vm/OperandStack Line: 238 'Incorrect operand types to IDiv'", 1),
        fails("IRemType", &OperandStack::irem, {F(1), I(1)},
              "File: vm/OperandStack Line: 255 'Incorrect operand types to IRem'", 1),
        fails("IShlType", &OperandStack::ishl, {F(1), I(1)},
              "File: vm/OperandStack Line: 344 'Incorrect operand types to IShl'", 1),
        fails("IShrType", &OperandStack::ishr, {F(1), I(1)},
              "File: vm/OperandStack Line: 360 'Incorrect operand types to IShr'", 1),
        fails("IUShrType", &OperandStack::iushr, {F(1), I(1)},
              "File: vm/OperandStack Line: 377 'Incorrect operand types to UIShr'", 1),
        fails("IAndType", &OperandStack::iand, {F(1), I(1)},
              "File: vm/OperandStack Line: 393 'Incorrect operand types to IAnd'", 1),
        fails("IOrType", &OperandStack::ior, {F(1), I(1)},
              "File: vm/OperandStack Line: 407 'Incorrect operand types to IOr'", 1),
        fails("IXorType", &OperandStack::ixor, {F(1), I(1)},
              "File: vm/OperandStack Line: 421 'Incorrect operand types to IXor'", 1),
        fails("ICmpType", &OperandStack::icmp, {F(1), I(1)},
              "File: vm/OperandStack Line: 479 'Incorrect operand types to ICmp'", 1),
        fails("FSubType", &OperandStack::fsub, {I(1), F(1)},
              "File: vm/OperandStack Line: 285 'Incorrect operand types to FSub'", 1),
        fails("FMulType", &OperandStack::fmul, {I(1), F(1)},
              "File: vm/OperandStack Line: 310 'Incorrect operand types to FMult'", 1),
        fails("FDivType", &OperandStack::fdiv, {I(1), F(1)},
              "File: vm/OperandStack Line: 324 'Incorrect operand types to FDiv'", 1),
        fails("FCmpType", &OperandStack::fcmp, {I(1), F(1)},
              "File: vm/OperandStack Line: 535 'Incorrect operand types to FCmp'", 1),
        fails("FCmpOneOperand", &OperandStack::fcmp, {F(1)},
              "File: vm/OperandStack Line: 532 'Stack underflow'", 0),
        fails("INegType", &OperandStack::ineg, {F(1)},
              "File: vm/OperandStack Line: 210 'Incorrect operand type to INeg'", 1),
        fails("INegEmpty", &OperandStack::ineg, {},
              "File: vm/OperandStack Line: 207 'Stack underflow'", 0),
        fails("INotType", &OperandStack::inot, {F(1)},
              "File: vm/OperandStack Line: 432 'Incorrect operand type to INot'", 1),
        fails("FNegType", &OperandStack::fneg, {I(1)},
              "File: vm/OperandStack Line: 296 'Incorrect operand type to FNeg'", 1),
        fails("I2FType", &OperandStack::i2f, {F(1)},
              "File: vm/OperandStack Line: 446 'Incorrect operand type in I2F'", 1),
        fails("F2IType", &OperandStack::f2i, {I(1)},
              "File: vm/OperandStack Line: 458 'Incorrect operand type in F2I'", 1),
        fails("IsEqType", &OperandStack::iseq, {F(0)},
              "File: vm/OperandStack Line: 551 'Incorrect operand type to IsEq'", 1),
        fails("IsNeType", &OperandStack::isne, {F(0)},
              "File: vm/OperandStack Line: 559 'Incorrect operand type to IsNe'", 1),
        fails("IsLtType", &OperandStack::islt, {F(0)},
              "File: vm/OperandStack Line: 567 'Incorrect operand type to IsLt'", 1),
        fails("IsLeType", &OperandStack::isle, {F(0)},
              "File: vm/OperandStack Line: 575 'Incorrect operand type to IsLe'", 1),
        fails("IsGtType", &OperandStack::isgt, {F(0)},
              "File: vm/OperandStack Line: 583 'Incorrect operand type to IsGt'", 1),
        fails("IsGeType", &OperandStack::isge, {F(0)},
              "File: vm/OperandStack Line: 591 'Incorrect operand type to IsGe'", 1),
        fails("IsGeEmpty", &OperandStack::isge, {},
              "File: vm/OperandStack Line: 591 'Stack underflow'", 0),
    };
    // Built on the first call and kept for the whole process, so the returned reference never
    // dangles.
    return cases;
}

class Arithmetic : public testing::TestWithParam<ArithCase> {};

// Pushes the row's operands bottom first and runs the member through a pointer-to-member call. It
// then checks either the thrown message and the size left, or a single result cell of the expected
// type.
TEST_P(Arithmetic, ResultOrError)
{
    const ArithCase& c = GetParam();
    OperandStack stack;
    for (const Operand& operand : c.stack)
        stack.push(operand.make());
    if (c.error != nullptr) {
        // Starts as "no exception", so a call that does not throw fails the message check with a
        // readable value.
        std::string message = "no exception";
        try {
            (stack.*c.op)();
        } catch (const VmException& e) {
            message = e.getMessage();
        }
        EXPECT_EQ(message, c.error);
        EXPECT_EQ(stack.size(), c.cellsLeft);
        return;
    }
    (stack.*c.op)();
    ASSERT_EQ(stack.size(), 1);
    const VmData& top = stack.top();
    EXPECT_TRUE(top.isa(c.resultType));
    // Integers must match exactly; floats are compared with EXPECT_FLOAT_EQ, which allows a few
    // units in the last place.
    if (c.resultType == VMINT)
        EXPECT_EQ(top.getInt(), static_cast<int32_t>(c.resultInt));
    else
        EXPECT_FLOAT_EQ(top.getFloat(), static_cast<float>(c.resultFloat));
}

// Each row's name becomes its test name, so names must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ops, Arithmetic, testing::ValuesIn(arithCases()),
                         [](const testing::TestParamInfo<ArithCase>& info) {
                             return std::string(info.param.name);
                         });

// ICMP never overflows: each test after it orders far-apart integers as they are.
TEST(IntegerCompare, EdgesWithEachTest)
{
    struct Pair {
        int32_t a;
        int32_t b;
        int32_t difference;
    };
    // Each difference is the expected ICmp result. For example, -2000000000 - 2000000000 is
    // -4000000000, which is below the int32_t range, so it clamps to kMin and keeps its negative
    // sign.
    const Pair pairs[] = {{kMin, 1, kMin}, {kMax, -1, kMax}, {kMin, kMax, kMin}, {kMax, kMin, kMax},
                          {-2000000000, 2000000000, kMin}, {kMin, kMin, 0}, {7, 7, 0}, {5, 3, 2},
                          {3, 5, -2}};
    struct Test {
        const char* name;
        Op op;
        bool (*holds)(int32_t a, int32_t b);
    };
    const Test tests[] = {
        {"IsEq", &OperandStack::iseq, [](int32_t a, int32_t b) { return a == b; }},
        {"IsNe", &OperandStack::isne, [](int32_t a, int32_t b) { return a != b; }},
        {"IsLt", &OperandStack::islt, [](int32_t a, int32_t b) { return a < b; }},
        {"IsLe", &OperandStack::isle, [](int32_t a, int32_t b) { return a <= b; }},
        {"IsGt", &OperandStack::isgt, [](int32_t a, int32_t b) { return a > b; }},
        {"IsGe", &OperandStack::isge, [](int32_t a, int32_t b) { return a >= b; }},
    };
    for (const Pair& p : pairs) {
        OperandStack stack;
        stack.push(VmData(p.a));
        stack.push(VmData(p.b));
        stack.icmp();
        ASSERT_EQ(stack.size(), 1);
        EXPECT_EQ(stack.top().getInt(), p.difference) << p.a << " " << p.b;
        // Each IsXx test runs on a fresh ICmp result and must agree with the plain C++ comparison
        // for every pair.
        for (const Test& t : tests) {
            OperandStack tested;
            tested.push(VmData(p.a));
            tested.push(VmData(p.b));
            tested.icmp();
            (tested.*t.op)();
            EXPECT_EQ(tested.top().getInt(), t.holds(p.a, p.b) ? 1 : 0) << t.name << " " << p.a << " " << p.b;
        }
    }
}

TEST(OperandStackErrors, ExceptionKinds)
{
    OperandStack stack;
    // Any access to an empty stack throws VmUnderflow, 1 / 0 throws VmDivideByZero, and a VMBOOL
    // operand to IAdd throws VmInvalidType.
    EXPECT_THROW(stack.pop(), VmUnderflow);
    EXPECT_THROW(stack.top(), VmUnderflow);
    EXPECT_THROW(stack.removeTop(), VmUnderflow);
    EXPECT_THROW(stack.dup(), VmUnderflow);
    stack.push(VmData(1));
    stack.push(VmData(0));
    EXPECT_THROW(stack.idiv(), VmDivideByZero);
    stack.push(VmData(VmType(VMBOOL)));
    EXPECT_THROW(stack.iadd(), VmInvalidType);
}

// The stack as payloads, bottom first.
std::vector<int32_t> contents(OperandStack& stack)
{
    std::vector<int32_t> out;
    // peek(0) is the top, so counting the depth down from size - 1 lists the cells bottom first.
    for (int32_t depth = stack.size() - 1; depth >= 0; --depth)
        out.push_back(stack.peek(depth).getInt());
    return out;
}

TEST(OperandStackShuffle, BubbleSinkSwap)
{
    struct Case {
        const char* name;
        void (*apply)(OperandStack&);
        std::vector<int32_t> expected;
    };
    // With 1, 2, 3 pushed, bubble(n) lifts the cell n below the top to the top, and sink(n) lowers
    // the top cell n places, so both with 1 equal swap. Counts of 0 or less change nothing. get(n)
    // copies the cell n below the top, and popToSize(-1) empties the stack.
    const Case cases[] = {
        {"bubble 2", [](OperandStack& s) { s.bubble(2); }, {2, 3, 1}},
        {"sink 2", [](OperandStack& s) { s.sink(2); }, {3, 1, 2}},
        {"bubble 1", [](OperandStack& s) { s.bubble(1); }, {1, 3, 2}},
        {"sink 1", [](OperandStack& s) { s.sink(1); }, {1, 3, 2}},
        {"bubble 0", [](OperandStack& s) { s.bubble(0); }, {1, 2, 3}},
        {"sink -1", [](OperandStack& s) { s.sink(-1); }, {1, 2, 3}},
        {"swap", [](OperandStack& s) { s.swap(); }, {1, 3, 2}},
        {"get 2", [](OperandStack& s) { s.get(2); }, {1, 2, 3, 1}},
        {"dup", [](OperandStack& s) { s.dup(); }, {1, 2, 3, 3}},
        {"pop to size 1", [](OperandStack& s) { s.popToSize(1); }, {1}},
        {"pop to size -1", [](OperandStack& s) { s.popToSize(-1); }, {}},
    };
    for (const Case& c : cases) {
        OperandStack stack;
        for (int32_t v : {1, 2, 3})
            stack.push(VmData(v));
        c.apply(stack);
        EXPECT_EQ(contents(stack), c.expected) << c.name;
    }
}

TEST(OperandStackShuffle, OutOfRangeRequestsLogAndChangeNothing)
{
    struct Case {
        int32_t cells;
        void (*apply)(OperandStack&);
        const char* line;
    };
    // Each request logs a line instead of throwing and leaves the stack as it was. A depth must be
    // below the size, and the stack holds at most 1024 cells, so even get(0) on a full stack
    // overflows.
    const Case cases[] = {
        {0, [](OperandStack& s) { s.get(0); }, "Stack: Stack pointer error in get()."},
        {2, [](OperandStack& s) { s.get(2); }, "Stack: tried to get beyond the end of the stack."},
        {0, [](OperandStack& s) { s.bubble(2); }, "Stack: Stack pointer error in bubble()."},
        {2, [](OperandStack& s) { s.bubble(2); }, "Stack: tried to bubble beyond the end of the stack."},
        {0, [](OperandStack& s) { s.sink(2); }, "Stack: Stack pointer error in sink()."},
        {2, [](OperandStack& s) { s.sink(2); }, "Stack: tried to sink below the bottom of the stack."},
        {1, [](OperandStack& s) { s.swap(); }, "Stack: tried to swap less than 2 items."},
        {1024, [](OperandStack& s) { s.push(VmData(9)); }, "Stack: Stack overflow!"},
        {1024, [](OperandStack& s) { s.get(0); }, "Stack: Stack overflow!"},
    };
    for (const Case& c : cases) {
        OperandStack stack;
        for (int32_t i = 0; i < c.cells; ++i)
            stack.push(VmData(i));
        const std::vector<int32_t> before = contents(stack);
        LogCapture log;
        c.apply(stack);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        EXPECT_EQ(contents(stack), before) << c.line;
    }
}

TEST(OperandStackReferences, RemovedCellsHoldNoReference)
{
    // TestMachine counts references, so refcount tells how many VmData values hold the array, the
    // local arr included.
    TestMachine vm;
    {
        OperandStack stack;
        VmData arr(vm, VMARRAY, 2);
        stack.push(arr);
        stack.push(arr);
        EXPECT_EQ(vm.refcount(arr), 3);
        stack.swap();
        stack.bubble(1);
        // swap and bubble move cells rather than copy them, so the count stays at 3.
        EXPECT_EQ(vm.refcount(arr), 3) << "shuffling moves references";
        VmData popped = stack.pop();
        // pop hands its reference to popped, so the count holds; removeTop then drops one,
        // bringing it to 2.
        EXPECT_EQ(vm.refcount(arr), 3);
        stack.removeTop();
        EXPECT_EQ(vm.refcount(arr), 2);
        stack.push(arr);
        stack.push(VmData(1));
        EXPECT_THROW(stack.iadd(), VmInvalidType); // b was the integer, a the array
        // The array was the lower operand and is still on the stack, so the count stays at 3.
        EXPECT_EQ(vm.refcount(arr), 3);
        stack.push(VmData(2));
        stack.push(arr);
        EXPECT_THROW(stack.iadd(), VmInvalidType); // the array as b is released when popped
        // The count was 4 with the array on top; the failed IAdd popped and released it, bringing
        // the count back to 3.
        EXPECT_EQ(vm.refcount(arr), 3);
    }
    // Leaving the scope destroys stack, arr and popped, so the machine ends with nothing in use.
    EXPECT_EQ(vm.used(), 0);
}

TEST(OperandStackReferences, OCmp)
{
    TestMachine vm;
    VmData arr(vm, VMARRAY, 1);
    VmData other(vm, VMARRAY, 1);
    VmData str(vm, "s");
    VmData obj(vm, VmType(static_cast<int16_t>(3)), 0);
    // VmData(5) with a pool index set to 0; OCmp rejects this operand with a type error.
    VmData nullWithPayload(5);
    nullWithPayload.setPoolIndex(0);
    struct Case {
        const char* name;
        VmData a, b;
        int32_t result; // -1: type error
    };
    // OCmp gives 0 for two nulls or the same array and 1 for different references. It raises a
    // type error for an integer, a typed null array, or a value with a pool index set.
    const Case cases[] = {
        {"two nulls", VmData(), VmData(), 0},
        {"null and object", VmData(), obj, 1},
        {"same array", arr, VmData(arr), 0},
        {"different arrays", arr, other, 1},
        {"string and null", str, VmData(), 1},
        {"null array", VmData(VmType(VMARRAY)), VmData(), -1},
        {"integer", VmData(1), VmData(), -1},
        {"pool index", VmData(), nullWithPayload, -1},
    };
    for (const Case& c : cases) {
        OperandStack stack;
        stack.push(c.a);
        stack.push(c.b);
        // A result below 0 marks an expected type error, which is checked by its message; the
        // result check is skipped.
        if (c.result < 0) {
            try {
                stack.ocmp();
                ADD_FAILURE() << c.name << ": no type error";
            } catch (const VmInvalidType& e) {
                EXPECT_STREQ(e.getMessage(),
                             "File: vm/OperandStack Line: 503 'Incorrect operand types to OCmp'");
            }
            continue;
        }
        stack.ocmp();
        ASSERT_EQ(stack.size(), 1) << c.name;
        EXPECT_TRUE(stack.top().isa(VMINT)) << c.name;
        EXPECT_EQ(stack.top().getInt(), c.result) << c.name;
    }
}

} // namespace
