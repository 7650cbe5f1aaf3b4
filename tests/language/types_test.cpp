/*
 * Checks the type system's pairwise rules and the process-wide TypeList registry. The TypeMatrix
 * fixture resets the TypeList singleton and builds an ordered table of short names for seven
 * built-in types plus a class A with two subclasses, B and C. expectRule takes one table row per
 * left type and applies a rule to that type and each right type in table order. It compares the
 * short name of each result with the matching whitespace-separated cell. The plain TEST cases call
 * reset first, since TypeList state persists between tests, and check built-in order, codes, tags,
 * class numbering and lookups.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/Symbol.h"
#include "language/Types.h"

namespace {

// Integer, Float, Boolean, String, Null, Array, Handler and the classes A, B extends A,
// C extends A, by the short names the rule tables use.
class TypeMatrix : public ::testing::Test {
protected:
    // The order of the mTypes entries is the column order of every rule table below, so adding or
    // moving an entry changes the meaning of every row.
    void SetUp() override
    {
        TypeList& list = TypeList::instance();
        // Reset must come first: getUserType returns an existing type of the same name, so without
        // it A, B and C could come from an earlier test with other parents or codes.
        list.reset();
        // A has no parent, while B and C both get A as parent, so B and C are siblings for the
        // derivation checks.
        TypeInfo* a = list.getUserType("A", nullptr, nullptr);
        mTypes = {{"I", TypeList::integerType()}, {"F", TypeList::floatType()},   {"Bo", TypeList::booleanType()},
                  {"S", TypeList::stringType()},  {"N", TypeList::nullType()},    {"R", TypeList::arrayType()},
                  {"H", TypeList::handlerType()}, {"A", a},
                  {"B", list.getUserType("B", a, nullptr)},
                  {"C", list.getUserType("C", a, nullptr)}};
    }

    // The search is linear and compares pointers, and any pointer not in the table, including
    // nullptr, maps to "-". That makes "-" the cell for every pair a rule rejects.
    std::string nameOf(const TypeInfo* type) const
    {
        for (const auto& [name, candidate] : mTypes)
            if (candidate == type)
                return name;
        return "-";
    }

    // Each row: the left type, then the result for every right type in column order.
    template <class Rule>
    void expectRule(const char* ruleName, Rule rule, const std::map<std::string, std::string>& rows)
    {
        // Each row string is split on whitespace, and each >> takes the next cell in column order.
        // A row with too few cells leaves cell empty, which never equals a name or "-", so the
        // check fails.
        for (const auto& [left, expected] : rows) {
            std::istringstream cells(expected);
            for (const auto& [right, rightType] : mTypes) {
                std::string cell;
                cells >> cell;
                EXPECT_EQ(nameOf(rule(type(left), rightType)), cell) << left << " " << ruleName << " " << right;
            }
        }
    }

    // Looks a short name up in the same ordered table and returns nullptr for a name that is not
    // there.
    TypeInfo* type(const std::string& name) const
    {
        for (const auto& [candidate, type] : mTypes)
            if (candidate == name)
                return type;
        return nullptr;
    }

    // A vector rather than a map keeps declaration order I F Bo S N R H A B C, which the column
    // header above the tests relies on.
    std::vector<std::pair<std::string, TypeInfo*>> mTypes;
};

//                        I  F  Bo S  N  R  H  A  B  C
TEST_F(TypeMatrix, ArithmeticResult)
{
    // Integer with Float gives Float in either order, and only Integer with Integer stays Integer.
    // String and Handler each combine only with themselves, and Boolean, Null, Array and classes
    // combine with nothing.
    expectRule("arithmeticResult", [](TypeInfo* l, TypeInfo* r) { return l->arithmeticResult(r); },
               {{"I", "I F - - - - - - - -"},
                {"F", "F F - - - - - - - -"},
                {"Bo", "- - - - - - - - - -"},
                {"S", "- - - S - - - - - -"},
                {"N", "- - - - - - - - - -"},
                {"R", "- - - - - - - - - -"},
                {"H", "- - - - - - H - - -"},
                {"A", "- - - - - - - - - -"},
                {"B", "- - - - - - - - - -"},
                {"C", "- - - - - - - - - -"}});
}

const std::map<std::string, std::string> kAssignable = {
    {"I", "I I I - - - - - - -"},  {"F", "F F - - - - - - - -"}, {"Bo", "Bo - Bo - - - - - - -"},
    {"S", "- - - S - - - - - -"},  {"N", "- - - - - - - - - -"}, {"R", "- - - - - - - - - -"},
    {"H", "- - - - - - H - - -"},  {"A", "- - - - A - - A A A"}, {"B", "- - - - B - - B B -"},
    {"C", "- - - - C - - C - C"},
};

TEST_F(TypeMatrix, AssignableFrom)
{
    expectRule("assignableFrom", [](TypeInfo* l, TypeInfo* r) { return l->assignableFrom(r); }, kAssignable);
}

TEST_F(TypeMatrix, ComparableWithFollowsAssignment)
{
    // Sharing kAssignable asserts that comparableWith returns the same result as assignableFrom
    // for every one of the hundred pairs.
    expectRule("comparableWith", [](TypeInfo* l, TypeInfo* r) { return l->comparableWith(r); }, kAssignable);
}

TEST_F(TypeMatrix, LogicalResult)
{
    // Only Integer with Integer and Boolean with Boolean give a result, so Integer with Boolean is
    // rejected here even though assignment accepts it.
    expectRule("logicalResult", [](TypeInfo* l, TypeInfo* r) { return l->logicalResult(r); },
               {{"I", "I - - - - - - - - -"},
                {"F", "- - - - - - - - - -"},
                {"Bo", "- - Bo - - - - - - -"},
                {"S", "- - - - - - - - - -"},
                {"N", "- - - - - - - - - -"},
                {"R", "- - - - - - - - - -"},
                {"H", "- - - - - - - - - -"},
                {"A", "- - - - - - - - - -"},
                {"B", "- - - - - - - - - -"},
                {"C", "- - - - - - - - - -"}});
}

TEST_F(TypeMatrix, DerivationWalksTheParentChain)
{
    // Derivation is reflexive and only walks upward: B reaches A through its parent, but not its
    // sibling C, and A does not reach its subclass B.
    auto* b = static_cast<UserType*>(type("B"));
    EXPECT_TRUE(b->isSameOrDerivedFrom(b));
    EXPECT_TRUE(b->isSameOrDerivedFrom(type("A")));
    EXPECT_FALSE(b->isSameOrDerivedFrom(type("C")));
    EXPECT_FALSE(static_cast<UserType*>(type("A"))->isSameOrDerivedFrom(b));
}

TEST(TypeList, ResetGivesTheBuiltInTypesInOrder)
{
    TypeList& list = TypeList::instance();
    list.reset();
    TypeInfo* oldInteger = TypeList::integerType();
    // A class is added between two resets to show that the second reset drops it, which findByName
    // confirms below.
    list.getUserType("Robot", nullptr, nullptr);
    list.reset();
    std::vector<std::string> names;
    for (const auto& type : list.types())
        names.push_back(type->getName());
    // Built-in order here differs from the fixture's column order: Boolean precedes Float, and
    // Handler precedes Array.
    EXPECT_EQ(names, (std::vector<std::string>{"Integer", "Boolean", "Float", "String", "Null", "Handler", "Array"}));
    // A TypeInfo pointer kept from before a reset compares unequal with the new built-ins, so
    // pointers must not be held across resets.
    EXPECT_NE(TypeList::integerType(), oldInteger) << "every reset makes fresh built-in types";
    EXPECT_EQ(TypeList::integerType(), list.types()[0].get());
    EXPECT_EQ(list.findByName("Robot"), nullptr);
}

TEST(TypeList, CodesTagsAndPredicates)
{
    TypeList::instance().reset();
    struct Case {
        TypeInfo* type;
        int32_t code;
        const char* tag;
        bool numeric, integerOrBoolean;
    };
    // Null alone has code 0, and the other built-ins have distinct negative codes. isNumeric is
    // true only for Integer and Float, and isIntegerOrBoolean only for Integer and Boolean.
    const Case cases[] = {
        {TypeList::integerType(), -1, "@i", true, true},   {TypeList::floatType(), -2, "@f", true, false},
        {TypeList::booleanType(), -8, "@b", false, true},  {TypeList::stringType(), -4, "@s", false, false},
        {TypeList::nullType(), 0, "@n", false, false},     {TypeList::arrayType(), -3, "@a", false, false},
        {TypeList::handlerType(), -5, "@h", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type->getTypeCode(), c.code) << c.type->getName();
        EXPECT_EQ(c.type->getTag(), c.tag);
        EXPECT_EQ(c.type->isNumeric(), c.numeric) << c.type->getName();
        EXPECT_EQ(c.type->isIntegerOrBoolean(), c.integerOrBoolean) << c.type->getName();
        EXPECT_FALSE(c.type->isUserType());
        EXPECT_EQ(c.type->getParent(), nullptr);
    }
}

TEST(TypeList, ClassTypesAreNumberedFromOneAfterEachReset)
{
    TypeList& list = TypeList::instance();
    list.reset();
    ClassSymbol robot("Robot", nullptr);
    // Codes count up from 1 in creation order: Robot 1, Tank 2. Tank's parent pointer is the first
    // type, and a class tag is its plain name.
    TypeInfo* first = list.getUserType("Robot", nullptr, &robot);
    TypeInfo* second = list.getUserType("Tank", first, nullptr);
    EXPECT_EQ(first->getTypeCode(), 1);
    EXPECT_EQ(second->getTypeCode(), 2);
    EXPECT_EQ(second->getParent(), first);
    EXPECT_EQ(first->getTag(), "Robot");
    EXPECT_EQ(list.getUserType("Robot", nullptr, nullptr), first) << "a second call finds the first type";
    // Lookup is case-sensitive, so "robot" makes a third class and gets code 3.
    TypeInfo* lower = list.getUserType("robot", nullptr, nullptr);
    EXPECT_NE(lower, first) << "type names are case-sensitive";
    EXPECT_EQ(lower->getTypeCode(), 3);
    // A built-in name returns the built-in type without a new class, so the count is 7 built-ins
    // plus Robot, Tank and robot, which makes 10.
    EXPECT_EQ(list.getUserType("Integer", nullptr, nullptr), TypeList::integerType());
    EXPECT_EQ(list.types().size(), 10u) << "no class type was made for a built-in name";

    list.reset();
    // The numbering restarts after reset, so Tank now gets 1.
    EXPECT_EQ(list.getUserType("Tank", nullptr, nullptr)->getTypeCode(), 1);
}

TEST(TypeList, FindBuiltInSkipsCodeZeroAndClasses)
{
    TypeList& list = TypeList::instance();
    list.reset();
    list.getUserType("A", nullptr, nullptr); // class number 1
    // Code 0 finds nothing even though Null's code is 0. Code 1 is a class, and -6 matches no
    // built-in code in the table above. findByName is case-sensitive like getUserType.
    EXPECT_EQ(list.findBuiltIn(0), nullptr) << "Null shares 0 with no value";
    EXPECT_EQ(list.findBuiltIn(-5), TypeList::handlerType());
    EXPECT_EQ(list.findBuiltIn(-8), TypeList::booleanType());
    EXPECT_EQ(list.findBuiltIn(1), nullptr) << "class types are not built-in";
    EXPECT_EQ(list.findBuiltIn(-6), nullptr);
    EXPECT_EQ(list.findByName("Float"), TypeList::floatType());
    EXPECT_EQ(list.findByName("float"), nullptr);
}

} // namespace
