/*
 * Tests the instructions each TypeInfo writes into a CodeStream: coercions between types; the
 * typed compare, load, store, field and array instructions; and the internal error raised for
 * operations a type does not support. emitted runs one emit callback on a fresh stream and returns
 * its listing as lines, so each case compares against a short list of mnemonics. The fixture adds
 * Tank and Boat, both derived from robot, to test casts up and down the class tree and between
 * sibling classes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "TreeBuilder.h"
#include "language/InternalError.h"

using tree_test::Lines;

namespace {

class TypeEmission : public tree_test::Builder {
protected:
    void SetUp() override
    {
        Builder::SetUp();
        // Tank and Boat share robot as their base, so they are siblings of each other.
        tank = makeClass("Tank", robot);
        boat = makeClass("Boat", robot);
    }
    Lines emitted(const std::function<void(CodeStream&)>& emit)
    {
        CodeStream stream;
        emit(stream);
        return tree_test::listing(stream);
    }
    ClassSymbol* tank = nullptr;
    ClassSymbol* boat = nullptr;
};

TEST_F(TypeEmission, Coercions)
{
    TypeInfo* i = TypeList::integerType();
    TypeInfo* f = TypeList::floatType();
    TypeInfo* b = TypeList::booleanType();
    TypeInfo* s = TypeList::stringType();
    struct Case {
        TypeInfo *target, *source;
        Lines code;
    };
    // No code is emitted when the types match, for Boolean from Integer, for a derived class into
    // its base, or for null into a class. Integer and Float convert both ways, Integer to Boolean
    // uses ISNE, and a base into a derived class needs DOWNCAST.
    const Case cases[] = {
        {i, i, {}},
        {f, f, {}},
        {s, s, {}},
        {i, f, {"F2I"}},
        {f, i, {"I2F"}},
        {b, i, {"ISNE"}},
        {i, b, {}},
        {robot->getType(), tank->getType(), {}},
        {robot->getType(), robot->getType(), {}},
        {tank->getType(), robot->getType(), {"DOWNCAST Tank"}},
        {tank->getType(), TypeList::nullType(), {}},
        {TypeList::handlerType(), TypeList::handlerType(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emitted([&](CodeStream& code) { c.target->emitCoerceFrom(code, c.source); }), c.code)
            << c.source->getName() << " to " << c.target->getName();
}

TEST_F(TypeEmission, TypedInstructions)
{
    VarSymbol* member = local("m", TypeList::integerType());
    struct Case {
        TypeInfo* type;
        const char *compare, *load, *field, *newArray;
    };
    // Integer and Boolean share the integer instructions. A handler uses the object load, field
    // and array instructions but compares with HCMP.
    const Case cases[] = {
        {TypeList::integerType(), "ICMP", "GETIREF", "SETIFIELD m", "NEWIARRAY"},
        {TypeList::booleanType(), "ICMP", "GETIREF", "SETIFIELD m", "NEWIARRAY"},
        {TypeList::floatType(), "FCMP", "GETFREF", "SETFFIELD m", "NEWFARRAY"},
        {TypeList::stringType(), "STRCMP", "GETSREF", "SETSFIELD m", "NEWSARRAY"},
        {TypeList::handlerType(), "HCMP", "GETOREF", "SETOFIELD m", "NEWOARRAY"},
        {robot->getType(), "OCMP", "GETOREF", "SETOFIELD m", "NEWOARRAY"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emitted([&](CodeStream& code) {
                      c.type->emitCompare(code);
                      c.type->emitLoadRef(code);
                      c.type->emitStoreField(code, member);
                      c.type->emitNewArray(code);
                  }),
                  (Lines{c.compare, c.load, c.field, c.newArray}))
            << c.type->getName();
    }
    // null compares as an object and an array stores as an object reference. NOT is ISEQ on
    // Boolean and INOT on Integer.
    EXPECT_EQ(emitted([&](CodeStream& code) {
                  TypeList::nullType()->emitCompare(code);
                  TypeList::arrayType()->emitStoreRef(code);
                  TypeList::booleanType()->emitNot(code);
                  TypeList::integerType()->emitNot(code);
                  TypeList::floatType()->emitPushOne(code);
                  TypeList::integerType()->emitNegate(code);
              }),
              (Lines{"OCMP", "SETOREF", "ISEQ", "INOT", "LDFCONST_1", "INEG"}));
}

TEST_F(TypeEmission, UnsupportedOperationsAreReportedAndEmitNothing)
{
    struct Case {
        std::function<void(CodeStream&)> emit;
        const char* condition;
    };
    TypeInfo* array = TypeList::arrayType();
    // Each unsupported operation emits no code, raises exactly one internal error and logs the
    // failed condition; each string is the condition text as it appears in the log.
    const Case cases[] = {
        {[&](CodeStream& code) { array->emitCompare(code); }, "NULL == \"Illegal to \" \"compare\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::stringType()->emitAdd(code); },
         "NULL == \"Illegal to \" \"add\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::booleanType()->emitSubtract(code); },
         "NULL == \"Illegal to \" \"subtract\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::handlerType()->emitExponentiate(code); },
         "NULL == \"Illegal to \" \"exponentiate\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::stringType()->emitPushOne(code); },
         "NULL == \"Illegal to \" \"push constant 1 of\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::floatType()->emitNot(code); },
         "NULL == \"Illegal to \" \"'not'\" \" this type!\""},
        {[&](CodeStream& code) { array->emitNewArray(code); },
         "NULL == \"Illegal to \" \"create an array of\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::nullType()->emitNewArray(code); },
         "NULL == \"Illegal to \" \"create an array of\" \" this type!\""},
        {[&](CodeStream& code) { TypeList::floatType()->emitBranchOnValue(code, true, nullptr, nullptr); },
         "NULL == \"This type cannot be used as a boolean!\""},
        {[&](CodeStream& code) { TypeList::booleanType()->emitCoerceFrom(code, TypeList::floatType()); },
         "NULL == \"Can't coerce float to boolean!\""},
        {[&](CodeStream& code) { robot->getType()->emitCoerceFrom(code, TypeList::stringType()); },
         "Can't coerce value of type String to Robot (see log)"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh capture, so contains sees only that case's log.
        LogCapture log;
        const uint32_t before = internalErrorCount();
        EXPECT_EQ(emitted(c.emit), Lines{}) << c.condition;
        EXPECT_EQ(internalErrorCount(), before + 1) << c.condition;
        EXPECT_TRUE(log.contains(std::string("Condition: ") + c.condition)) << c.condition;
    }

    // For sibling classes only the log is checked, not the internal error count.
    LogCapture log;
    EXPECT_EQ(emitted([&](CodeStream& code) { tank->getType()->emitCoerceFrom(code, boat->getType()); }),
              Lines{"DOWNCAST Tank"})
        << "unrelated classes are reported and checked at run time all the same";
    EXPECT_TRUE(log.contains("Condition: Can't coerce value of type Boat to Tank (see log)"));
}

} // namespace
