// Instructions on strings, arrays, objects, constants and branches.

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <sstream>

#include "RunFixture.h"
#include "LogCapture.h"
#include "vm/Qelfunc.h"

using namespace op;

namespace {

// Arguments in the method's parameter order, pushed from the last to the first.
template <class T>
T callWith(VirtualMachine& vm, const char* method, std::initializer_list<VmData> args, T initial)
{
    // initial is what result() still returns when the call fails, which the failing cases below
    // rely on.
    Qelfunc<T> call(&vm, nullptr, initial);
    // Reverse iteration pushes the first argument last, so it ends on top of the stack.
    for (auto arg = std::rbegin(args); arg != std::rend(args); ++arg)
        call.pushData(*arg);
    // EXPECT rather than ASSERT: a failed call is reported with its method name and the initial
    // value is still returned.
    EXPECT_TRUE(call.call(method)) << method;
    return call.result();
}

} // namespace

TEST_F(RunTest, StringBuilding)
{
    VmClass& cls = mBuilder.addClass("Strings");
    // twice(s): a new string of capacity 20 with s appended twice.
    mBuilder.addMethod(cls, "twice", {SETFRAME, BIPUSH, 20, NEWSTRING, SWAP, DUP, SINK, 2,
                                      APPENDSTRING, SWAP, APPENDSTRING, RETURN});
    // The argument left by SETFRAME is the operand of STRINGLENGTH and its length is returned.
    mBuilder.addMethod(cls, "length", {SETFRAME, STRINGLENGTH, RETURN});
    // Arguments arrive with the string on top; SWAP puts the index on top, as GETCHAR takes it.
    mBuilder.addMethod(cls, "charAt", {SETFRAME, SWAP, GETCHAR, RETURN});
    // The result packs capacity * 100 + length, so 1500 below reads as capacity 15 and length 0.
    mBuilder.addMethod(cls, "fresh", {SETFRAME, BIPUSH, 10, NEWSTRING, DUP, STRINGLENGTH, SWAP,
                                      GETCAPACITY, BIPUSH, 100, IMUL, IADD, RETURN});
    // appendTo(s, t): appends t to s in place and returns s.
    mBuilder.addMethod(cls, "appendTo", {SETFRAME, SWAP, APPENDSTRING, RETURN});
    // compare(a, b): STRCMP with a below b, as a compiled a < b has them.
    mBuilder.addMethod(cls, "compare", {SETFRAME, SWAP, STRCMP, RETURN});
    // DUP keeps a copy of the string for RETURN, since SETCHAR consumes string, index 0 and 'X'.
    mBuilder.addMethod(cls, "setFirst", {SETFRAME, DUP, LDICONST_0, BIPUSH, 'X', SETCHAR, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    auto str = [&](const char* text) { return VmData(*vm, text); };

    // "abc" appended twice to a capacity-20 string gives six characters, well within capacity.
    EXPECT_EQ(callWith<std::string>(*vm, "twice", {str("abc")}, ""), "abcabc");
    EXPECT_EQ(callWith<int32_t>(*vm, "length", {str("hello")}, -1), 5);
    // String indexes start at 0: index 1 of "hello" is 'e', unlike the one-based arrays below.
    EXPECT_EQ(callWith<int32_t>(*vm, "charAt", {str("hello"), VmData(1)}, 0), 'e');
    // A byte above 127 comes back negative, so GETCHAR sign-extends the char.
    EXPECT_EQ(callWith<int32_t>(*vm, "charAt", {str("\xc8"), VmData(0)}, 0), -56);
    // Length 0, capacity that of a ten-character string: (10 + 1) / 8 + 1 cells.
    EXPECT_EQ(callWith<int32_t>(*vm, "fresh", {}, -1), 15 * 100);
    // The argument itself is changed, since the returned value is the same string SETCHAR wrote
    // to.
    EXPECT_EQ(callWith<std::string>(*vm, "setFirst", {str("abc")}, ""), "Xbc");

    // Negative when the lower operand sorts first: the sign is that of ICMP.
    EXPECT_EQ(callWith<int32_t>(*vm, "compare", {str("b"), str("a")}, 9), 1);
    // Swapping the operands flips the sign, and equal strings give 0.
    EXPECT_EQ(callWith<int32_t>(*vm, "compare", {str("a"), str("b")}, 9), -1);
    EXPECT_EQ(callWith<int32_t>(*vm, "compare", {str("a"), str("a")}, 9), 0);

    // A string appended to itself; a fresh string holds '?' after its terminator.
    EXPECT_EQ(callWith<std::string>(*vm, "appendTo", {str("abc"), str("")}, ""), "abc");
    {
        // The same VmData is both target and source, so the append reads from the string it writes
        // to.
        VmData self = str("abc");
        EXPECT_EQ(callWith<std::string>(*vm, "appendTo", {self, self}, ""), "abcabc");
        // makeString(5) is empty: index 0 is its terminator, index 1 holds the filler '?' and
        // index 5 is zero.
        VmData fresh = vm->makeString(5);
        EXPECT_EQ(fresh.getChar(0), '\0');
        EXPECT_EQ(fresh.getChar(1), '?');
        EXPECT_EQ(fresh.getChar(5), '\0');
    }
    // Filling the capacity exactly leaves the block's last zero byte as the terminator and
    // logs that no terminator could be written.
    {
        LogCapture log;
        // Seven characters plus eight make 15, exactly the capacity, so no byte is left for a
        // written terminator.
        EXPECT_EQ(callWith<std::string>(*vm, "appendTo", {str("abcdefg"), str("hijklmno")}, ""),
                  "abcdefghijklmno");
        EXPECT_TRUE(log.contains("index is too large for string"));
    }

    // Appending beyond the capacity fails and leaves the string unchanged.
    VmData small = str("abcdef");
    // Qelfunc is used directly because callWith expects the call to succeed.
    Qelfunc<std::string> append(vm.get(), nullptr, "unchanged");
    append.pushData(str("gh"));
    // The string is pushed last so it lies on top, as appendTo expects its target.
    append.pushData(small);
    EXPECT_FALSE(append.call("appendTo"));
    EXPECT_EQ(append.result(), "unchanged");
    // Six characters plus two would pass the capacity, and the failed APPENDSTRING must not write
    // a partial result.
    EXPECT_STREQ(small.c_str(), "abcdef");
    // The failed append counts as one abort.
    EXPECT_EQ(AbortCount::count(), 1);
    // The failed call must leave getStackOps() empty again.
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

TEST_F(RunTest, ArraysAreOneBased)
{
    VmClass& cls = mBuilder.addClass("Arrays");
    // fill(n): a[2] = 7 in an integer array of n, then a[2] + length.
    mBuilder.addMethod(cls, "fill", {SETFRAME, NEWIARRAY, BIPUSH, 7, BIPUSH, 2, RDUP, 2, LDRENTRY,
                                     SETIREF, DUP, BIPUSH, 2, SWAP, LDRENTRY, GETIREF, SWAP,
                                     ARRAYLENGTH, IADD, RETURN});
    // Pool indexes hold no reference: the array stays on the stack while they are used.
    // entry(i): element i of a new integer array of 3.
    mBuilder.addMethod(cls, "entry", {SETFRAME, BIPUSH, 3, NEWIARRAY, DUP, SINK, 2, LDRENTRY,
                                      GETIREF, SWAP, POP, RETURN});
    // The length of element 1 of a new string array is returned; 0 shows elements start as empty
    // strings.
    mBuilder.addMethod(cls, "stringElement", {SETFRAME, BIPUSH, 2, NEWSARRAY, DUP, LDICONST_1,
                                              SWAP, LDRENTRY, GETSREF, STRINGLENGTH, SWAP, POP,
                                              RETURN});
    mBuilder.addMethod(cls, "floatElement", {SETFRAME, BIPUSH, 2, NEWFARRAY, DUP, BIPUSH, 2, SWAP,
                                             LDRENTRY, GETFREF, SWAP, POP, RETURN});
    // Branch offsets count from the byte after the operand: IFNULL's 2 skips LDICONST_0 and RETURN
    // and lands on LDICONST_1.
    mBuilder.addMethod(cls, "nullElement", {SETFRAME, BIPUSH, 2, NEWARRAY, DUP, LDICONST_1, SWAP,
                                            LDRENTRY, GETOREF, SWAP, POP, IFNULL, lo(2), hi(0),
                                            LDICONST_0, RETURN, LDICONST_1, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    // a[2] = 7 plus a length of 5 gives 12.
    EXPECT_EQ(callWith<int32_t>(*vm, "fill", {VmData(5)}, 0), 12);
    // Indexes 1 and 3 are the bounds of a three-element array, and fresh integer elements read 0.
    EXPECT_EQ(callWith<int32_t>(*vm, "entry", {VmData(1)}, -1), 0);
    EXPECT_EQ(callWith<int32_t>(*vm, "entry", {VmData(3)}, -1), 0);
    EXPECT_EQ(callWith<int32_t>(*vm, "stringElement", {}, -1), 0);
    EXPECT_EQ(callWith<float>(*vm, "floatElement", {}, -1.0f), 0.0f);
    EXPECT_EQ(callWith<int32_t>(*vm, "nullElement", {}, -1), 1);
    // 0 and -1 lie below the first index and 4 past the last, so each call fails and result keeps
    // 99.
    for (int32_t bad : {0, 4, -1}) {
        Qelfunc<int32_t> entry(vm.get(), nullptr, 99);
        entry.pushInt(bad);
        EXPECT_FALSE(entry.call("entry")) << bad;
        EXPECT_EQ(entry.result(), 99);
    }
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

TEST_F(RunTest, FieldsObjectsAndClassValues)
{
    VmClass& point = mBuilder.addClass("Point");
    mBuilder.addField(point, "x", VMINT);
    mBuilder.addField(point, "y", VMFLOAT);
    mBuilder.addField(point, "name", VMSTRING);
    mBuilder.addField(point, "next", VMUNKNOWN);
    // five takes no SETFRAME; INVOKESTATIC below calls it through the class value.
    mBuilder.addMethod(point, "five", {BIPUSH, 5, RETURN});
    VmClass& cls = mBuilder.addClass("Maker", &point);
    mBuilder.addField(cls, "x", VMINT);
    // make(v): a new Point (class number 0) with x = v; answers x + the name's length.
    mBuilder.addMethod(cls, "make", {SETFRAME, B2CPUSH, lo(0), hi(0), NEWOBJ, DUP, SINK, 2,
                                     SETIFIELD, lo(0), hi(0), DUP, GETSFIELD, lo(2), hi(0),
                                     STRINGLENGTH, SWAP, GETIFIELD, lo(0), hi(0), IADD, RETURN});
    // castSelf(): DOWNCAST of this to Point (its parent) and of a Point to Maker.
    mBuilder.addMethod(cls, "castSelf", {SETFRAME, GETFRAME, DOWNCAST, lo(0), hi(0), POP,
                                         LDOCONST_NULL, DOWNCAST, lo(1), hi(0), POP, LDICONST_1,
                                         RETURN});
    // A new Point is no Maker, so DOWNCAST to class 1 aborts the run.
    mBuilder.addMethod(cls, "castPoint", {SETFRAME, B2CPUSH, lo(0), hi(0), NEWOBJ, DOWNCAST,
                                          lo(1), hi(0), RETURN});
    // An integer is no object, so DOWNCAST of 1 aborts as well.
    mBuilder.addMethod(cls, "castInt", {SETFRAME, LDICONST_1, DOWNCAST, lo(1), hi(0), RETURN});
    // B2CPUSH pushes class value 0 and INVOKESTATIC runs its method 0, five: 5 * 2 = 10.
    mBuilder.addMethod(cls, "callStatic", {SETFRAME, B2CPUSH, lo(0), hi(0), INVOKESTATIC, lo(0),
                                           hi(0), BIPUSH, 2, IMUL, RETURN});
    // An integer in place of a class value makes INVOKESTATIC abort, counted as one abort.
    mBuilder.addMethod(cls, "staticOnInt", {SETFRAME, LDICONST_1, INVOKESTATIC, lo(0), hi(0), RETURN});
    // The result is first HCMP + 10 * second HCMP; 10 means two handlers built from the same
    // operands compare 0 and ones differing in the first operand compare 1.
    mBuilder.addMethod(cls, "sameHandlers", {SETFRAME, GETFRAME, BUILDHANDLER, 0, 0, GETFRAME,
                                             BUILDHANDLER, 0, 0, HCMP, GETFRAME, BUILDHANDLER, 0, 0,
                                             GETFRAME, BUILDHANDLER, 1, 0, HCMP, BIPUSH, 10, IMUL,
                                             IADD, RETURN});
    // Like sameHandlers: this against this gives 0 and null against this gives 1, so 0 + 1 * 10 =
    // 10.
    mBuilder.addMethod(cls, "objectCompare", {SETFRAME, GETFRAME, GETFRAME, OCMP, LDOCONST_NULL,
                                              GETFRAME, OCMP, BIPUSH, 10, IMUL, IADD, RETURN});
    // LDRFIELD yields a reference to this object's field 0, SETIREF stores 9 through it, and
    // GETIFIELD reads the 9 back.
    mBuilder.addMethod(cls, "fieldRef", {SETFRAME, BIPUSH, 9, GETFRAME, LDRFIELD, lo(0), hi(0),
                                         SETIREF, GETFRAME, GETIFIELD, lo(0), hi(0), RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    // The new Point's name field reads as length 0, so the result is 41 + 0.
    EXPECT_EQ(callWith<int32_t>(*vm, "make", {VmData(41)}, 0), 41);
    EXPECT_EQ(callWith<int32_t>(*vm, "castSelf", {}, 0), 1);
    EXPECT_EQ(callWith<int32_t>(*vm, "fieldRef", {}, 0), 9);
    EXPECT_EQ(callWith<int32_t>(*vm, "callStatic", {}, 0), 10);
    EXPECT_EQ(callWith<int32_t>(*vm, "sameHandlers", {}, -1), 10);
    EXPECT_EQ(callWith<int32_t>(*vm, "objectCompare", {}, -1), 10);
    EXPECT_EQ(vm->callMethod("staticOnInt", 0, nullptr), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
    // Cleared so the loop below can show that failed casts add no aborts.
    AbortCount::count() = 0;
    for (const char* failing : {"castPoint", "castInt"}) {
        EXPECT_EQ(vm->callMethod(failing, 0, nullptr), EXIT_ABORT) << failing;
        EXPECT_EQ(vm->getStackOps().size(), 0u) << failing;
    }
    EXPECT_EQ(AbortCount::count(), 0); // a failed DOWNCAST is no exception
}

TEST_F(RunTest, OperandsAndBranches)
{
    VmClass& cls = mBuilder.addClass("Ops");
    // The two operand bytes form a sign-extended value: 0xffff gives -1.
    mBuilder.addMethod(cls, "b2i", {SETFRAME, B2IPUSH, 0xff, 0xff, RETURN});
    // BIPUSH sign-extends its byte: 0x80 gives -128.
    mBuilder.addMethod(cls, "bi", {SETFRAME, BIPUSH, 0x80, RETURN});
    // 12 needs ICMP of 5 and 3 to give 2: ISGT turns 2 into 1, times 10 is 10, plus 2 is 12.
    mBuilder.addMethod(cls, "cmp", {SETFRAME, BIPUSH, 5, BIPUSH, 3, ICMP, DUP, ISGT, BIPUSH, 10,
                                    IMUL, IADD, RETURN});
    // sign(i): -1, 0 or 1 through IFLT and IFEQ.
    mBuilder.addMethod(cls, "sign", {SETFRAME, DUP, IFLT, lo(8), hi(0), IFEQ, lo(2), hi(0),
                                     LDICONST_1, RETURN, LDICONST_0, RETURN, POP, LDICONST_M1,
                                     RETURN});
    // less(a, b): 1 when a < b through ICMP and IFLT, else 0.
    mBuilder.addMethod(cls, "less", {SETFRAME, SWAP, ICMP, IFLT, lo(2), hi(0), LDICONST_0, RETURN,
                                     LDICONST_1, RETURN});
    // 1 - (-1) = 2, and FCMP of 2 against 0 gives 1, not the difference.
    mBuilder.addMethod(cls, "floats", {SETFRAME, LDFCONST_1, LDFCONST_M1, FSUB, LDFCONST_0, FCMP,
                                       RETURN});
    // The byte after INVOKEBUILTIN's operand runs as a NOP, as compiled code has it.
    mBuilder.addMethod(cls, "builtin", {SETFRAME, BIPUSH, 4, I2F, INVOKEBUILTIN, 22, 0, F2I,
                                        RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    EXPECT_EQ(callWith<int32_t>(*vm, "b2i", {}, 0), -1);
    EXPECT_EQ(callWith<int32_t>(*vm, "bi", {}, 0), -128);
    EXPECT_EQ(callWith<int32_t>(*vm, "cmp", {}, 0), 12);
    EXPECT_EQ(callWith<int32_t>(*vm, "sign", {VmData(-7)}, 9), -1);
    EXPECT_EQ(callWith<int32_t>(*vm, "sign", {VmData(0)}, 9), 0);
    EXPECT_EQ(callWith<int32_t>(*vm, "sign", {VmData(7)}, 9), 1);
    EXPECT_EQ(callWith<int32_t>(*vm, "floats", {}, 9), 1);
    EXPECT_EQ(callWith<int32_t>(*vm, "builtin", {}, 0), 2);
    // Far-apart integers branch as they are ordered.
    const int32_t low = std::numeric_limits<int32_t>::min();
    const int32_t high = std::numeric_limits<int32_t>::max();
    // min - 1 would wrap to a large positive number in 32 bits, yet the branch must see a < b.
    EXPECT_EQ(callWith<int32_t>(*vm, "less", {VmData(low), VmData(1)}, 9), 1);
    EXPECT_EQ(callWith<int32_t>(*vm, "less", {VmData(-2000000000), VmData(2000000000)}, 9), 1);
    // max - min would wrap negative; the result must still be 0.
    EXPECT_EQ(callWith<int32_t>(*vm, "less", {VmData(high), VmData(low)}, 9), 0);
    EXPECT_EQ(callWith<int32_t>(*vm, "less", {VmData(3), VmData(5)}, 9), 1);

    // SETFRAME, BIPUSH, I2F, the built-in, its NOP, F2I and RETURN: seven ticks.
    // The limit wins even over the RETURN that ends the method on the seventh tick.
    vm->setMaxTicks(7);
    EXPECT_EQ(vm->callMethod("builtin", 0, nullptr), EXIT_MAXTICKS);
    // With eight ticks the RETURN completes within the limit.
    vm->setMaxTicks(8);
    EXPECT_EQ(vm->callMethod("builtin", 0, nullptr), EXIT_RANUNTILRETURN);
}

TEST_F(RunTest, ConstantsOfTheCode)
{
    // Int constant 0 is 7 and 1 is 0x1234; the float and string pools each hold one entry at index
    // 0.
    mBuilder.code().getIntConstants() = {7, 0x1234};
    mBuilder.code().getFloatConstants() = {2.5f};
    mBuilder.code().getStringConstants() = {"abc"};
    VmClass& cls = mBuilder.addClass("Consts");
    // LDIC1 takes a one-byte index and LDIC2 a two-byte one, low byte first: bytes 1, 0 give index
    // 1.
    mBuilder.addMethod(cls, "ints", {SETFRAME, LDIC1, 0, LDIC2, 1, 0, IADD, RETURN});
    mBuilder.addMethod(cls, "floats", {SETFRAME, LDFC1, 0, LDFC2, 0, 0, FADD, RETURN});
    mBuilder.addMethod(cls, "strings", {SETFRAME, LDSC1, 0, LDSC2, 0, 0, APPENDSTRING, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    EXPECT_EQ(callWith<int32_t>(*vm, "ints", {}, 0), 7 + 0x1234);
    // Float constant 0 loaded through both forms: 2.5 + 2.5 = 5.0.
    EXPECT_EQ(callWith<float>(*vm, "floats", {}, 0.0f), 5.0f);
    // String constant 0 is loaded twice and the second copy appended to the first.
    EXPECT_EQ(callWith<std::string>(*vm, "strings", {}, ""), "abcabc");
}

TEST_F(RunTest, PrintedInstructionsAndState)
{
    std::ostringstream native;
    printInstruction(native, {INVOKENATIVE, 0x1f}, 0);
    // The mnemonic is padded to a fixed column and the operand byte is printed in hex.
    EXPECT_EQ(native.str(), "invokenative      1f");
    std::ostringstream ret;
    printInstruction(ret, {RETURN}, 0);
    EXPECT_EQ(ret.str(), "return");
    std::ostringstream invalid;
    printInstruction(invalid, {0x07}, 0);
    // 0x07 is printed as no opcode, as are lookups outside 0 to 255.
    EXPECT_EQ(invalid.str(), "invalid opcode");
    EXPECT_STREQ(getOpcodeInfo(256).name, "invalid opcode");
    EXPECT_STREQ(getOpcodeInfo(-1).name, "invalid opcode");
    // Out-of-range lookups get an entry of their own, not the one for an unassigned byte.
    EXPECT_NE(&getOpcodeInfo(256), &getOpcodeInfo(0x07));
    std::ostringstream handler;
    printInstruction(handler, {BUILDHANDLER, 0x05, 0x01}, 0);
    // Two operand bytes print as one hex number, high byte first: 0x01 * 256 + 0x05 = 0x105.
    EXPECT_EQ(handler.str(), "buildhandler      105");
    RCPtr<VmCode> code(new VmCode("Printed"));
    for (uint8_t byte : {uint8_t(RETURN), uint8_t(BUILDHANDLER), uint8_t(0x05), uint8_t(0x01)})
        code->appendByte(byte);
    std::ostringstream fromCode;
    // Offset 1 skips the leading RETURN and prints the same text as the standalone byte list.
    code->printInstruction(fromCode, 1);
    EXPECT_EQ(fromCode.str(), "buildhandler      105");

    auto vm = program({SETFRAME, RETURN});
    {
        LogCapture log;
        vm->setTrace(true);
        EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_RANUNTILRETURN);
        vm->setTrace(false);
        // Each traced line starts with the four-digit offset of its instruction, followed by state
        // after the mnemonic.
        EXPECT_TRUE(log.contains("0000: setframe                      VMF:Hand vm:Prog"))
            << log.text();
        EXPECT_TRUE(log.contains("0001: return"));
        // The trace also logs the exit code handed back to the native caller.
        EXPECT_TRUE(log.contains("    return EXIT_RANUNTILRETURN to native caller"));
    }
    std::ostringstream state;
    // After the run both stacks are empty while the state still names the program.
    vm->printState(state);
    EXPECT_EQ(state.str(), "in VM " + std::to_string(vm->getID()) +
                               " running Prog\n  call stack:\n    empty\n  data stack:\n    <Empty>\n");
}
