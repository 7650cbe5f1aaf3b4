/*
 * Tests the symbol classes: name matching, the defaults of a new symbol, which procedure node each
 * procedure symbol builds, how parameters are gathered from a local scope, the class walk over
 * bases and member types, the indented debug dump, and the report for a class made without a
 * members table. Most tests call TypeList::instance().reset() first, so built-in types and class
 * numbers start from a known state. The ClassWalk fixture builds a small class graph owned by a
 * ClassSymbolTable. RecordingWalker records every enter and leave call, so the order of the walk
 * can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "language/InternalError.h"
#include "language/ProcNodes.h"
#include "language/SymbolTable.h"
#include "language/Types.h"

namespace {

TEST(Symbol, NamesCompareIgnoringCaseButNotLength)
{
    // nameEquals ignores letter case but needs the same length, so a longer name, a prefix and a
    // same-length name with one different letter all fail.
    VarSymbol speed("Speed", nullptr, SymbolToken::VarID);
    EXPECT_TRUE(speed.nameEquals("SPEED"));
    EXPECT_TRUE(speed.nameEquals("speed"));
    EXPECT_FALSE(speed.nameEquals("Speed2"));
    EXPECT_FALSE(speed.nameEquals("Spee"));
    EXPECT_FALSE(speed.nameEquals("Spied"));
}

TEST(Symbol, CreationDefaultsAndListingText)
{
    // The reset gives fresh built-in types and restarts class numbering, so the Robot class below
    // gets class number 1.
    TypeList::instance().reset();
    VarSymbol field("count", TypeList::integerType(), SymbolToken::VarID);
    EXPECT_EQ(field.getCategory(), VariableCategory);
    EXPECT_EQ(field.getMemberID(), 0);
    EXPECT_TRUE(field.isPublic());
    EXPECT_FALSE(field.isReferenced());
    EXPECT_EQ(field.getOwner(), nullptr);
    // 26 is 0x1a, so text() prints the member id in hex after the name.
    field.setMemberID(26);
    EXPECT_EQ(field.text(), "count (0x1a)");

    ArraySymbol grid("grid", TypeList::floatType(), SymbolToken::LocalID);
    // An array symbol reports the shared array type as its own type and keeps the element type
    // separately.
    EXPECT_EQ(grid.getType(), TypeList::arrayType());
    EXPECT_EQ(grid.getElementType(), TypeList::floatType());

    ClassSymbol robot("Robot", nullptr);
    // A class symbol has no type until one is set; getUserType, given the symbol, makes the user
    // type and links it to this class.
    robot.setType(TypeList::instance().getUserType("Robot", nullptr, &robot));
    EXPECT_EQ(robot.getCategory(), OtherCategory);
    EXPECT_FALSE(robot.isPublic());
    EXPECT_TRUE(robot.isDefined());
    // For a class, text() shows the class number in place of the member id.
    EXPECT_EQ(robot.text(), "Robot (0x1)") << "a class lists its class number";
    // A fresh, defined class reports flags 2; after setUsedAsBase and setVisited it reports 7.
    EXPECT_EQ(robot.classFlags(), 2);
    robot.setUsedAsBase(true);
    robot.setVisited(true);
    EXPECT_EQ(robot.classFlags(), 7);
}

TEST(Symbol, ProcedureNodeFollowsResultAndExactInitName)
{
    TypeList::instance().reset();
    // The node built depends on token and name: SubID builds a ProcNode, FuncID builds a
    // FunctionNode, and a SubID spelled exactly "init" builds an InitProcNode whose body is an
    // InitBodyNode.
    UserProcSymbol sub("Drive", nullptr, SymbolToken::SubID, nullptr);
    UserProcSymbol function("Speed", TypeList::floatType(), SymbolToken::FuncID, nullptr);
    UserProcSymbol init("init", nullptr, SymbolToken::SubID, nullptr);
    UserProcSymbol mixedCase("Init", nullptr, SymbolToken::SubID, nullptr);
    // typeid of the dereferenced node gives its dynamic class, so each check names the exact node
    // type that was built.
    EXPECT_EQ(typeid(*sub.getNode()), typeid(ProcNode));
    EXPECT_EQ(typeid(*function.getNode()), typeid(FunctionNode));
    EXPECT_EQ(typeid(*init.getNode()), typeid(InitProcNode));
    EXPECT_EQ(typeid(*init.getNode()->getBody()), typeid(InitBodyNode));
    EXPECT_EQ(typeid(*mixedCase.getNode()), typeid(ProcNode)) << "the constructor's test is case-sensitive";
    EXPECT_EQ(sub.getNode()->getProcSymbol(), &sub);
    EXPECT_EQ(sub.getCategory(), ProcedureCategory);

    ClassSymbol robot("Robot", nullptr);
    // Every ClassSymbol makes its own init procedure symbol at construction, and that symbol
    // already holds an init node.
    InitProcSymbol* classInit = robot.getInitProc();
    ASSERT_NE(classInit, nullptr);
    EXPECT_EQ(classInit->getName(), "init");
    EXPECT_TRUE(classInit->isInitProc());
    EXPECT_EQ(classInit->getToken(), SymbolToken::SubID);
    EXPECT_NE(classInit->getInitNode(), nullptr);
}

// THIS, a and b in a local scope, in the given order.
struct LocalScope {
    GeneralSymbolTable table;
    VarSymbol* add(const char* name)
    {
        // adopt takes ownership and returns the raw pointer, which stays valid while the table
        // lives; every name added here is an integer parameter.
        return table.adopt(std::make_unique<VarSymbol>(name, TypeList::integerType(), SymbolToken::ParmID));
    }
};

TEST(Symbol, SetParametersPassesOverOnlyALeadingThis)
{
    TypeList::instance().reset();
    LocalScope thisFirst;
    // The constructor runs setParameters when given a scope. It skips a variable named THIS only
    // in first place and passes over symbols that are not variables, such as the constant k.
    thisFirst.add("THIS");
    VarSymbol* a = thisFirst.add("a");
    VarSymbol* b = thisFirst.add("b");
    thisFirst.table.adopt(std::make_unique<ConstSymbol>("k", nullptr, SymbolToken::ConstID));
    UserProcSymbol proc("Move", nullptr, SymbolToken::SubID, &thisFirst.table);
    EXPECT_EQ(proc.getParameters(), (std::vector<VarSymbol*>{a, b})) << "THIS skipped, the constant passed over";
    EXPECT_EQ(proc.getLocalScope(), &thisFirst.table);

    LocalScope thisLater;
    VarSymbol* first = thisLater.add("a");
    // Here THIS comes second, so it is taken as an ordinary parameter.
    VarSymbol* self = thisLater.add("THIS");
    UserProcSymbol other("Turn", nullptr, SymbolToken::SubID, nullptr);
    other.setParameters(&thisLater.table);
    EXPECT_EQ(other.getParameters(), (std::vector<VarSymbol*>{first, self}));
    // The second call appends a and THIS again, giving four entries.
    other.setParameters(&thisLater.table);
    EXPECT_EQ(other.getParameters().size(), 4u) << "the list is not cleared first";
}

// Records the walk and answers from a table of class names.
class RecordingWalker : public ClassWalker {
public:
    // The entry is recorded as name:kind, with p added when public. failAt yields Fail, a class
    // already visited yields Skip, and any other class is marked visited and yields Go. The
    // visited check keeps the walk from looping on Robot's field of its own type.
    int enter(ClassSymbol& cls, int kind, bool isPublic) override
    {
        entered.push_back(cls.getName() + ":" + std::to_string(kind) + (isPublic ? "p" : ""));
        if (cls.getName() == failAt)
            return Fail;
        if (cls.isVisited())
            return Skip;
        cls.setVisited(true);
        return Go;
    }
    // Only the name is recorded; the expected lists show leave is called only for classes whose
    // enter returned Go.
    int leave(ClassSymbol& cls, int, bool) override
    {
        left.push_back(cls.getName());
        return Go;
    }
    std::vector<std::string> entered, left;
    std::string failAt;
};

// Base <- Robot; Robot has a field of type Part, a private field of its own type and a
// function returning Sensor with a parameter of type Part.
class ClassWalk : public ::testing::Test {
protected:
    ClassSymbol* makeClass(const char* name, ClassSymbol* base)
    {
        // A derived class gets a members table built on its base's table, and a user type built on
        // the base's type; the walk and getOwner find the base through these links.
        auto cls = std::make_unique<ClassSymbol>(name, base != nullptr ? base->getMembers() : nullptr);
        cls->setType(TypeList::instance().getUserType(name, base != nullptr ? base->getType() : nullptr, cls.get()));
        // The table owns the class; adopt hands back a base-class pointer, which is cast back
        // here.
        return static_cast<ClassSymbol*>(classes.adopt(std::move(cls)));
    }

    void SetUp() override
    {
        TypeList::instance().reset();
        base = makeClass("Base", nullptr);
        robot = makeClass("Robot", base);
        part = makeClass("Part", nullptr);
        sensor = makeClass("Sensor", nullptr);
        GeneralSymbolTable* members = robot->getMembers();
        members->adopt(std::make_unique<VarSymbol>("wheel", part->getType(), SymbolToken::VarID));
        auto* self = members->adopt(std::make_unique<VarSymbol>("me", robot->getType(), SymbolToken::VarID));
        // Because this field is private, its visit is recorded as Robot:2 with no p.
        self->setPublic(false);
        // The function's local scope is a child of Robot's members. THIS is first, so only p
        // becomes a parameter.
        GeneralSymbolTable* scope = members->makeChildScope();
        scope->adopt(std::make_unique<VarSymbol>("THIS", robot->getType(), 0));
        scope->adopt(std::make_unique<VarSymbol>("p", part->getType(), SymbolToken::ParmID));
        members->adopt(std::make_unique<UserProcSymbol>("look", sensor->getType(), SymbolToken::FuncID, scope));
    }

    ClassSymbolTable classes;
    ClassSymbol *base = nullptr, *robot = nullptr, *part = nullptr, *sensor = nullptr;
};

TEST_F(ClassWalk, VisitsBaseThenMembersAndSkipsRepeats)
{
    RecordingWalker walker;
    // Each number is the kind passed to enter. The order of the trace shows 0 (Start) for Robot, 1
    // for its base, 2 for each member variable, 3 for the function's result type and 4 for its
    // parameter. The repeat visits of Robot and Part are skipped.
    EXPECT_TRUE(robot->walk(walker, ClassWalker::Start, true));
    EXPECT_EQ(walker.entered, (std::vector<std::string>{"Robot:0p", "Base:1p", "Part:2p", "Robot:2", "Sensor:3p",
                                                        "Part:4p"}));
    EXPECT_EQ(walker.left, (std::vector<std::string>{"Base", "Part", "Sensor", "Robot"}));
    // mPath and mFailedClass are fields of ClassWalker that the walk keeps up to date.
    EXPECT_EQ(walker.mPath, "") << "the path is restored at the end";
    EXPECT_EQ(walker.mFailedClass, "");
}

TEST_F(ClassWalk, FailureStopsAndLeavesThePosition)
{
    RecordingWalker walker;
    walker.failAt = "Sensor";
    // enter returns Fail for Sensor, so the walk returns false. mPath is left at the class and
    // mMember at the member being walked at that point, and neither Sensor nor Robot gets a leave
    // call.
    EXPECT_FALSE(robot->walk(walker, ClassWalker::Start, true));
    EXPECT_EQ(walker.mFailedClass, "Sensor");
    EXPECT_EQ(walker.mPath, "Robot");
    EXPECT_EQ(walker.mMember, "look");
    EXPECT_EQ(walker.left, (std::vector<std::string>{"Base", "Part"}));
}

TEST_F(ClassWalk, SubWithoutParametersNeverCallsTheWalker)
{
    // With no result type and no local scope, there is nothing to visit.
    UserProcSymbol idle("idle", nullptr, SymbolToken::SubID, nullptr);
    RecordingWalker walker;
    EXPECT_TRUE(idle.walk(walker, ClassWalker::MemberVariable, false));
    EXPECT_TRUE(walker.entered.empty());
}

TEST_F(ClassWalk, ClassOwnerIsItsBaseClass)
{
    // A class's owner is its base class, set at creation; a class with no base has no owner.
    EXPECT_EQ(robot->getOwner(), base);
    EXPECT_EQ(base->getOwner(), nullptr);
    robot->setOwner(part);
    EXPECT_EQ(robot->getOwner(), base) << "a class ignores setOwner";
}

TEST(Symbol, DumpsWriteHeaderLinesWithNestedIndentation)
{
    TypeList::instance().reset();
    std::ostringstream out;
    // While target is in scope, dump output goes to out.
    ScopedDebugTarget target(&out);
    GeneralSymbolTable scope;
    scope.adopt(std::make_unique<VarSymbol>("THIS", nullptr, 0));
    UserProcSymbol speed("Speed", TypeList::floatType(), SymbolToken::FuncID, &scope);
    // The dump writes a header line, then the local scope and node tree two spaces deeper per
    // level, then an end line; "typ=not set yet" is printed for the null type of THIS.
    speed.dump(0);
    EXPECT_EQ(out.str(), "function Speed() as Float\n"
                         "  General Symbol Table: \n"
                         "    VarSymbol, nam=THIS, typ=not set yet\n"
                         "  FunctionNode  as \n"
                         "    ProcNode\n"
                         "      BodyNode\n"
                         "end function\n");
    // dump must leave the shared indentation as it found it.
    EXPECT_EQ(dumpIndent(), "");
}

TEST(Symbol, ClassWithoutMembersTableReportsAndGoesOn)
{
    LogCapture log;
    const uint32_t before = internalErrorCount();
    // GivenMembers with nullptr makes a class with no members table. The constructor raises one
    // internal error, logs the failed condition and still builds the symbol.
    ClassSymbol frame("Robot.Move", ClassSymbol::GivenMembers{nullptr});
    EXPECT_EQ(frame.getMembers(), nullptr);
    EXPECT_EQ(internalErrorCount(), before + 1);
    EXPECT_TRUE(log.contains("Condition: members"));
    frame.setMembersClosed(true); // nothing to close, nothing breaks
}

} // namespace
