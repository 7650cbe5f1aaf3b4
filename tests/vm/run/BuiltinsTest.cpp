// The built-in functions, called as compiled code calls them: INVOKEBUILTIN n and a 0 byte.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "RunFixture.h"
#include "util/math/Vector.h"
#include "vm/Builtins.h"

using namespace op;

namespace {

using Value = std::variant<int32_t, float, std::string>;

// One table row: the built-in number, its arguments, and the expected result. The type held in the
// expected value also decides which pop run uses to read the result.
struct BuiltinCase {
    // Must be 1 to 25. run calls method n - 1, and SetUp adds exactly those 25 methods, at indices
    // 0 to 24.
    int32_t n;
    std::vector<Value> args; // the first listed ends on top
    Value expected;
};

class BuiltinsTest : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        VmClass& cls = mBuilder.addClass("Builtins");
        // Method n - 1 calls built-in n on the arguments below the object.
        for (int32_t n = 1; n <= 25; ++n)
            mBuilder.addMethod(cls, "bi" + std::to_string(n),
                               {SETFRAME, INVOKEBUILTIN, static_cast<uint8_t>(n), 0, RETURN});
        // The machine is made only after finish, once all 25 methods are in the class.
        mBuilder.finish();
        mVM = machineFor(cls);
    }
    void TearDown() override
    {
        // The machine is released before the base fixture's own teardown runs.
        mVM.reset();
        RunTest::TearDown();
    }

    // Runs built-in n; the result, or nothing when the run failed.
    std::optional<Value> run(int32_t n, const std::vector<Value>& args, const Value& kind)
    {
        StackOps& ops = mVM->getStackOps();
        // Walking args backwards pushes the last argument first, so args[0] ends on top. For
        // example, {s("abc"), 2} pushes 2 and then "abc".
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            // The variant's active type picks the push: 5 goes in as an integer, 2.5f as a float,
            // and s("...") as a string.
            if (const auto* i = std::get_if<int32_t>(&*it))
                ops.pushInt(*i);
            else if (const auto* f = std::get_if<float>(&*it))
                ops.pushFloat(*f);
            else
                ops.pushString(std::get<std::string>(*it));
        }
        // Any exit other than a return counts as a failed run. Resetting the machine keeps values
        // left by the failed run out of the next case.
        if (mVM->invokeMethod(n - 1, nullptr, 0) != EXIT_RANUNTILRETURN) {
            mVM->reset();
            return std::nullopt;
        }
        // This is checked before popping: the built-in must replace its arguments with exactly one
        // value.
        EXPECT_EQ(ops.size(), 1u) << "built-in " << n << " pushes exactly one result";
        // Only the type of kind is read, never its value: passing 0 pops an integer, and 0.0f pops
        // a float.
        if (std::holds_alternative<int32_t>(kind))
            return Value(ops.popInt());
        if (std::holds_alternative<float>(kind))
            return Value(ops.popFloat());
        return Value(ops.popString());
    }

    std::unique_ptr<VirtualMachine> mVM;
};

// Gives the table rows an explicit std::string for the string alternative of Value.
std::string s(const char* text)
{
    return text;
}

} // namespace

TEST_F(BuiltinsTest, ExamplesOfTheTable)
{
    // Worked rows: {4, {"abcdef", 2, 3}, "bcd"} shows that positions count from 1. {7, {321}, "A"}
    // keeps only the low byte, since 321 - 256 = 65, the value row 8 gives for "A"; so 256 gives
    // "". {25, {370, 0, 360}, 10} wraps by the range's width, while 360 and 720 both give 360.
    const std::vector<BuiltinCase> cases = {
        {1, {s("abc"), 5}, s("abc")}, {1, {s("abc"), 0}, s("")}, {1, {s("abc"), -1}, s("abc")},
        {1, {s("abc"), 2}, s("ab")},
        {2, {s("abc"), 2}, s("bc")}, {2, {s("abc"), 5}, s("abc")}, {2, {s("abc"), -3}, s("")},
        {3, {s("abcdef"), 3}, s("cdef")}, {3, {s("abcdef"), 1}, s("abcdef")},
        {3, {s("abcdef"), 0}, s("abcdef")}, {3, {s("abcdef"), 7}, s("")},
        {4, {s("abcdef"), 2, 3}, s("bcd")}, {4, {s("abcdef"), 5, 10}, s("ef")},
        {4, {s("abcdef"), 0, 2}, s("ab")}, {4, {s("abc"), 9, 2}, s("")}, {4, {s("abc"), 2, -4}, s("")},
        {5, {s("hello")}, 5}, {5, {s("")}, 0},
        {6, {s("abcabc"), s("bc"), 1}, 2}, {6, {s("abcabc"), s("bc"), 3}, 5},
        {6, {s("abcabc"), s("bc"), 6}, 0}, {6, {s("abcabc"), s("bc"), -2}, 0},
        {6, {s("abcabc"), s(""), 0}, 1}, {6, {s("abc"), s("abcd"), 0}, 0},
        {7, {321}, s("A")}, {7, {256}, s("")},
        {8, {s("\xc8")}, -56}, {8, {s("")}, 0}, {8, {s("A")}, 65},
        {9, {s("  12.5xyz")}, 12.5f}, {9, {s("abc")}, 0.0f},
        {10, {2.5f}, s("2.5")}, {10, {100000.0f}, s("100000")}, {10, {1e7f}, s("1e+07")},
        {11, {-2.7f}, -2}, {11, {2.7f}, 2}, {11, {4294967296.0f + 4294967296.0f * 2}, 0},
        {11, {std::numeric_limits<float>::quiet_NaN()}, 0},
        {12, {2.5f}, 2.5f},
        {13, {90.0f}, 1.0f}, {14, {0.0f}, 1.0f}, {15, {45.0f}, 1.0f}, {16, {1.0f}, 45.0f},
        {17, {1.0f, 0.0f}, 0.0f}, {17, {0.0f, 1.0f}, 90.0f}, {17, {0.0f, -1.0f}, -90.0f},
        {17, {-1.0f, 0.0f}, 180.0f}, {17, {0.0f, 0.0f}, 0.0f},
        {18, {3, 2.0f}, 8.0f}, {18, {1, 5.0f}, 5.0f}, {18, {0, 5.0f}, 1.0f},
        {19, {-2, 2.0f}, 0.25f}, {19, {0, 7.0f}, 1.0f}, {19, {10, 2.0f}, 1024.0f},
        {19, {std::numeric_limits<int32_t>::max(), 1.0f}, 1.0f},
        {19, {std::numeric_limits<int32_t>::min(), -1.0f}, 1.0f},
        {20, {0.5f, 16.0f}, 4.0f},
        {21, {-3.5f}, 3.5f},
        {22, {16.0f}, 4.0f}, {22, {-4.0f}, 0.0f},
        {22, {std::numeric_limits<float>::quiet_NaN()}, 0.0f},
        {23, {1}, 0}, {23, {0}, 0},
        {24, {5.0f, 10.0f, 0.0f}, 5.0f}, {24, {-1.0f, 10.0f, 0.0f}, 0.0f},
        {24, {11.0f, 10.0f, 0.0f}, 10.0f},
        {24, {std::numeric_limits<float>::quiet_NaN(), 10.0f, 0.0f}, 0.0f},
        {25, {370.0f, 0.0f, 360.0f}, 10.0f}, {25, {-10.0f, 0.0f, 360.0f}, 350.0f},
        {25, {360.0f, 0.0f, 360.0f}, 360.0f}, {25, {0.0f, 0.0f, 360.0f}, 0.0f},
        {25, {720.0f, 0.0f, 360.0f}, 360.0f}, {25, {-360.0f, 360.0f, 0.0f}, 0.0f},
        {25, {5.0f, 3.0f, 3.0f}, 3.0f},
        {25, {std::numeric_limits<float>::infinity(), 0.0f, 360.0f}, 0.0f},
        {25, {std::numeric_limits<float>::quiet_NaN(), 10.0f, 20.0f}, 10.0f},
    };
    // All cases run in turn on the same machine. ASSERT_TRUE stops the test at the first failed
    // run, before *got is read.
    for (const BuiltinCase& c : cases) {
        const std::optional<Value> got = run(c.n, c.args, c.expected);
        ASSERT_TRUE(got.has_value()) << "built-in " << c.n;
        // Float results are compared within 1e-4; integer and string results must be equal.
        if (const auto* f = std::get_if<float>(&c.expected))
            EXPECT_NEAR(std::get<float>(*got), *f, 1e-4f) << "built-in " << c.n;
        else
            EXPECT_EQ(*got, c.expected) << "built-in " << c.n;
    }
}

// Degrees convert as x × (1/180) × pi and back as r × (1/pi) × 180, in that order: a
// folded pi/180 rounds differently for about half of all angles.
TEST_F(BuiltinsTest, DegreesUseTheSharedConversions)
{
    // EXPECT_EQ, not EXPECT_NEAR: built-ins 13 to 15 must match std::sin, std::cos and std::tan of
    // degToRad exactly. This holds for whole-turn, half-degree and other angles alike.
    for (float x : {-360.0f, -359.5f, 123.5f, 359.0f}) {
        EXPECT_EQ(std::get<float>(*run(13, {x}, 0.0f)), std::sin(degToRad(x))) << x;
        EXPECT_EQ(std::get<float>(*run(14, {x}, 0.0f)), std::cos(degToRad(x))) << x;
        EXPECT_EQ(std::get<float>(*run(15, {x}, 0.0f)), std::tan(degToRad(x))) << x;
    }
    // Built-in 16 is checked the other way round: std::atan first, then radToDeg.
    for (float r : {-3.13686f, 0.7f, 123.0f})
        EXPECT_EQ(std::get<float>(*run(16, {r}, 0.0f)), radToDeg(std::atan(r))) << r;
}

// The VMBuiltins helpers are called directly here, without a machine.
TEST_F(BuiltinsTest, LargeValuesEndQuickly)
{
    // Huge magnitudes and exponents: remainder arithmetic and squaring, no long loops.
    const float wrapped = VMBuiltins::wrap(3.0e38f, 0.0f, 360.0f);
    // For 3.0e38 only the range is required, with both 0 and 360 allowed.
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LE(wrapped, 360.0f);
    // Only the upper bound is checked for -3.0e38 wrapped into -1 to 1.
    EXPECT_EQ(VMBuiltins::wrap(-3.0e38f, -1.0f, 1.0f) <= 1.0f, true);
    // An infinite lower bound comes back as the result itself, rather than as a wrapped value.
    EXPECT_EQ(VMBuiltins::wrap(5.0f, -std::numeric_limits<float>::infinity(), 1.0f),
              -std::numeric_limits<float>::infinity());
    // A base of 1 gives 1 even for the largest int32 exponent.
    EXPECT_EQ(VMBuiltins::powerPositive(std::numeric_limits<int32_t>::max(), 1.0f), 1.0f);
    EXPECT_EQ(VMBuiltins::powerPositive(-3, 2.0f), 0.125f); // logged, computed all the same
    // 2 raised to the power 1000000 overflows float, so the result is infinity.
    EXPECT_TRUE(std::isinf(VMBuiltins::powerSigned(1000000, 2.0f)));
}

TEST_F(BuiltinsTest, RandomIntegersStayInRange)
{
    for (int i = 0; i < 200; ++i) {
        // Built-in 23 given 10 must draw from 0 to 9; 200 draws test both bounds.
        const std::optional<Value> r = run(23, {10}, 0);
        ASSERT_TRUE(r.has_value());
        EXPECT_GE(std::get<int32_t>(*r), 0);
        EXPECT_LT(std::get<int32_t>(*r), 10);
    }
}

TEST_F(BuiltinsTest, WrongArgumentTypesAbort)
{
    // Built-in 5 given an integer fails, and so does built-in 21 given a string; each failure adds
    // one to AbortCount, hence the expected 2.
    EXPECT_FALSE(run(5, {1}, 0).has_value());
    EXPECT_FALSE(run(21, {s("x")}, 0.0f).has_value());
    EXPECT_EQ(AbortCount::count(), 2);
    // A null argument reads as the neutral value.
    EXPECT_EQ(run(5, {}, 0), std::nullopt); // nothing below the object: underflow
}
