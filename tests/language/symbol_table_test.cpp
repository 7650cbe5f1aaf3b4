/*
 * Tests member numbering, scope lookup, copying between tables, member writing and class tables.
 * addField and addMethod adopt integer fields and SubID procedures into a table, which takes the
 * unique_ptr and hands back a raw pointer. IDs are kept per category, variables and procedures. A
 * child scope picks up its base's counters through continueNumberingFrom before members are added,
 * and renumberMembers later puts public members before private ones. Most tests reset the TypeList
 * singleton first because it is shared process-wide. RecordingMemberWriter records what
 * writeMembers asks for, and FakeInterfaceCache answers interface loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "language/InternalError.h"
#include "language/SymbolTable.h"
#include "language/Types.h"

namespace {

// The returned pointer is owned by the table and stays valid only while that table lives.
VarSymbol* addField(GeneralSymbolTable& table, const char* name, bool isPublic = true)
{
    auto* field = table.adopt(std::make_unique<VarSymbol>(name, TypeList::integerType(), SymbolToken::VarID));
    field->setPublic(isPublic);
    return field;
}

UserProcSymbol* addMethod(GeneralSymbolTable& table, const char* name, bool isPublic = true)
{
    auto* method = table.adopt(std::make_unique<UserProcSymbol>(name, nullptr, SymbolToken::SubID, nullptr));
    method->setPublic(isPublic);
    return method;
}

// The base numbers its three fields 0 to 2 and its five methods 0 to 4, which gives n the ID 2.
TEST(MemberIDs, DerivedClassContinuesAndRenumbersPublicFirst)
{
    TypeList::instance().reset();
    GeneralSymbolTable baseMembers;
    for (const char* name : {"x", "y", "z"})
        addField(baseMembers, name);
    for (const char* name : {"m0", "m1", "n", "m3", "m4"})
        addMethod(baseMembers, name);
    ASSERT_EQ(baseMembers.getPool().getNext(VariableCategory), 3);
    ASSERT_EQ(baseMembers.getPool().getNext(ProcedureCategory), 5);

    GeneralSymbolTable* members = baseMembers.makeChildScope();
    // This must come before any member is added, so new fields start at 3 and new methods at 5.
    members->continueNumberingFrom(baseMembers);
    VarSymbol* a = addField(*members, "a");
    VarSymbol* b = addField(*members, "b", false);
    VarSymbol* c = addField(*members, "c");
    UserProcSymbol* m = addMethod(*members, "m");
    UserProcSymbol* n = addMethod(*members, "N"); // overrides the base's n, case ignored
    // Trace: a, b and c take 3, 4 and 5, and m takes 5 as the first new procedure. N matches the
    // base's n without regard to case, so it reuses 2 and nothing is allocated.
    EXPECT_EQ((std::vector<int32_t>{a->getMemberID(), b->getMemberID(), c->getMemberID(), m->getMemberID(),
                                    n->getMemberID()}),
              (std::vector<int32_t>{3, 4, 5, 5, 2}));

    // Private b moves after public c, so c becomes 4 and b becomes 5 while procedure IDs stay the
    // same. The variable range ends as 3 to 6 and the procedure range as 5 to 6, since the
    // override added no ID.
    members->renumberMembers();
    EXPECT_EQ((std::vector<int32_t>{a->getMemberID(), c->getMemberID(), b->getMemberID(), m->getMemberID(),
                                    n->getMemberID()}),
              (std::vector<int32_t>{3, 4, 5, 5, 2}));
    const MemberIDPool& pool = members->getPool();
    EXPECT_EQ((std::vector<int32_t>{pool.getFirst(0), pool.getNext(0), pool.getFirst(1), pool.getNext(1)}),
              (std::vector<int32_t>{3, 6, 5, 6}));
}

TEST(MemberIDs, PrivateMembersFollowPublicOnes)
{
    TypeList::instance().reset();
    GeneralSymbolTable members;
    VarSymbol* x = addField(members, "x", false);
    VarSymbol* y = addField(members, "y");
    members.renumberMembers();
    // Public y takes 0 even though it was added second, and private x follows at 1.
    EXPECT_EQ(y->getMemberID(), 0);
    EXPECT_EQ(x->getMemberID(), 1);
}

TEST(MemberIDs, ReuseOnlyWithinTheSameCategory)
{
    TypeList::instance().reset();
    GeneralSymbolTable baseMembers;
    addField(baseMembers, "f0");
    addMethod(baseMembers, "fire");
    GeneralSymbolTable* members = baseMembers.makeChildScope();
    members->continueNumberingFrom(baseMembers);
    // Base f0 holds variable ID 0 and fire holds procedure ID 0. FIRE overrides fire and keeps 0,
    // while a field named fire does not match the procedure and takes the next variable ID, 1.
    EXPECT_EQ(addMethod(*members, "FIRE")->getMemberID(), 0) << "an override keeps the base's ID";
    EXPECT_EQ(addField(*members, "fire")->getMemberID(), 1) << "a variable never takes a procedure's ID";
}

TEST(MemberIDs, EmptyClassesKeepTheirRanges)
{
    GeneralSymbolTable baseMembers;
    GeneralSymbolTable empty;
    empty.renumberMembers();
    // An empty table renumbered with no base leaves its pool at zero.
    EXPECT_EQ(empty.getPool().getNext(0) + empty.getPool().getFirst(1) + empty.getPool().getNext(1), 0);
    // Counters are set directly with no members. The derived table renumbers to empty ranges whose
    // first equals next for each category.
    baseMembers.getPool().setNext(VariableCategory, 4);
    baseMembers.getPool().setNext(ProcedureCategory, 7);
    GeneralSymbolTable* derived = baseMembers.makeChildScope();
    derived->continueNumberingFrom(baseMembers);
    derived->renumberMembers();
    const MemberIDPool& pool = derived->getPool();
    EXPECT_EQ((std::vector<int32_t>{pool.getFirst(0), pool.getNext(0), pool.getFirst(1), pool.getNext(1)}),
              (std::vector<int32_t>{4, 4, 7, 7}));
}

TEST(MemberIDs, LocalScopesNumberThisZeroAndParametersOn)
{
    TypeList::instance().reset();
    GeneralSymbolTable members;
    addField(members, "speed");
    addField(members, "heading");
    GeneralSymbolTable* scope = members.makeChildScope();
    // In a local scope a THIS symbol takes 0 and parameters follow at 1 and 2. The fields speed
    // and heading in the parent do not shift these IDs.
    auto* self = scope->adopt(std::make_unique<VarSymbol>("THIS", nullptr, 0));
    auto* p = scope->adopt(std::make_unique<VarSymbol>("p", TypeList::floatType(), SymbolToken::ParmID));
    auto* q = scope->adopt(std::make_unique<VarSymbol>("q", TypeList::floatType(), SymbolToken::ParmID));
    EXPECT_EQ((std::vector<int32_t>{self->getMemberID(), p->getMemberID(), q->getMemberID()}),
              (std::vector<int32_t>{0, 1, 2}));
}

TEST(MemberIDs, PoolRefusesUnknownCategories)
{
    LogCapture log;
    const uint32_t before = internalErrorCount();
    MemberIDPool pool;
    // Categories 3 and -1 are out of range. Refused calls are logged as internal errors with the
    // failed condition, and they leave the pool untouched, so getNext(0) still reads 0.
    pool.setStart(3, 9);
    pool.setNext(-1, 9);
    EXPECT_EQ(pool.allocate(3), 0);
    EXPECT_EQ(pool.getNext(0), 0);
    EXPECT_EQ(pool.getNext(2), 0);
    EXPECT_EQ(internalErrorCount(), before + 3);
    EXPECT_TRUE(log.contains("Condition: 0 <= cat && cat < hbound(IDs)"));
}

TEST(SymbolTable, LookupThroughTwoLevelsOfParents)
{
    TypeList::instance().reset();
    GeneralSymbolTable grand;
    VarSymbol* armour = addField(grand, "Armour");
    GeneralSymbolTable* parent = grand.makeChildScope();
    UserProcSymbol* fire = addMethod(*parent, "fire");
    GeneralSymbolTable* child = parent->makeChildScope();
    VarSymbol* own = addField(*child, "own");

    // With true, lookup also searches parent tables; with false, it searches this table only.
    // Names match without regard to case at every level.
    EXPECT_EQ(child->lookup("ARMOUR", true), armour);
    EXPECT_EQ(child->lookup("armour", false), nullptr);
    EXPECT_EQ(child->lookup("Fire", true), fire);
    EXPECT_EQ(child->lookup("fire", false), nullptr);
    EXPECT_EQ(child->lookup("OWN", false), own);
    EXPECT_EQ(child->lookup("missing", true), nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(grand.getParent(), nullptr) << "reported, and none is answered";
}

TEST(SymbolTable, AddAllExceptThisAndClear)
{
    TypeList::instance().reset();
    GeneralSymbolTable scope;
    // The lowercase "this" is still excluded by addAllExceptThis, so only a is copied.
    scope.adopt(std::make_unique<VarSymbol>("this", nullptr, 0));
    VarSymbol* a = addField(scope, "a");
    GeneralSymbolTable copyAll;
    GeneralSymbolTable copySome;
    copyAll.addAll(scope);
    copySome.addAllExceptThis(scope);
    EXPECT_EQ(copyAll.size(), 2u);
    ASSERT_EQ(copySome.size(), 1u);
    EXPECT_EQ(copySome.symbols()[0], a);
    // clear only drops symbols from a table; the later check on kept shows that the symbols stay
    // alive.
    copyAll.clear();
    copySome.clear();

    GeneralSymbolTable* child = scope.makeChildScope();
    VarSymbol* kept = addField(*child, "kept");
    // Clearing a child also detaches it from its parent, so a lookup through parents finds nothing
    // afterwards.
    child->clear();
    EXPECT_EQ(child->size(), 0u);
    EXPECT_EQ(child->parentTable(), nullptr);
    EXPECT_EQ(kept->getName(), "kept") << "a cleared symbol stays alive";
    EXPECT_EQ(child->lookup("kept", true), nullptr);
}

// Records the members written.
class RecordingMemberWriter : public MemberWriter {
public:
    // Returns false only for the member named failOn, which lets a test make writeMembers stop at
    // a chosen member.
    bool writeField(const VarSymbol& field, int32_t typeCode, int32_t elementTypeCode, bool isDefinition) override
    {
        written.push_back("FL " + field.getName() + " " + std::to_string(typeCode) + " " +
                          std::to_string(elementTypeCode) + (isDefinition ? " def" : " ref"));
        return field.getName() != failOn;
    }
    bool writeMethod(const ProcSymbol& method, bool isDefinition) override
    {
        written.push_back((isDefinition ? "DM " : "RM ") + method.getName());
        return method.getName() != failOn;
    }
    std::vector<std::string> written;
    std::string failOn;
};

TEST(SymbolTable, WriteMembersSkipsUnreferencedOnesUnlessWritingAll)
{
    TypeList::instance().reset();
    GeneralSymbolTable members;
    addField(members, "speed")->setReferenced(true);
    members.adopt(std::make_unique<ArraySymbol>("grid", TypeList::floatType(), SymbolToken::VarID));
    addMethod(members, "drive")->setReferenced(true);
    members.adopt(std::make_unique<ConstSymbol>("k", nullptr, SymbolToken::ConstID))->setReferenced(true);

    std::ostringstream debug;
    ScopedDebugTarget target(&debug);
    RecordingMemberWriter referenced;
    // With false, only referenced members are written, as references. The unreferenced array grid
    // is skipped with a debug line. The constant k is written in neither mode.
    EXPECT_TRUE(members.writeMembers(referenced, false));
    EXPECT_EQ(referenced.written, (std::vector<std::string>{"FL speed -1 0 ref", "RM drive"}));
    EXPECT_EQ(debug.str(), "Skipping unreferenced member grid\n");

    RecordingMemberWriter all;
    EXPECT_TRUE(members.writeMembers(all, true));
    // With true, every field and method is written as a definition, whether referenced or not.
    EXPECT_EQ(all.written, (std::vector<std::string>{"FL speed -1 0 def", "FL grid -3 -2 def", "DM drive"}));

    RecordingMemberWriter failing;
    failing.failOn = "grid";
    EXPECT_FALSE(members.writeMembers(failing, true));
    // Failing on grid leaves speed and grid written, and drive is never reached.
    EXPECT_EQ(failing.written.size(), 2u) << "the first failure ends the write";
}

// Answers one known class.
class FakeInterfaceCache : public InterfaceLoader {
public:
    // Records every name asked for, and answers only Tank, with a class adopted into the given
    // table and marked not defined.
    ClassSymbol* loadInterface(const std::string& name, ClassSymbolTable& classes) override
    {
        requests.push_back(name);
        if (name != "Tank")
            return nullptr;
        auto cls = std::make_unique<ClassSymbol>(name, nullptr);
        cls->setDefined(false);
        return static_cast<ClassSymbol*>(classes.adopt(std::move(cls)));
    }
    std::vector<std::string> requests;
};

TEST(ClassSymbolTable, HoldsClassesOnlyAndLoadsInterfacesThroughTheCache)
{
    TypeList::instance().reset();
    FakeInterfaceCache cache;
    ClassSymbolTable classes(&cache);
    auto* robot = classes.adopt(std::make_unique<ClassSymbol>("Robot", nullptr));
    EXPECT_EQ(classes.lookup("ROBOT", false), robot);
    // A lookup with parents does not ask the loader: the requests list later holds only the two
    // loadInterface names.
    EXPECT_EQ(classes.lookup("Tank", true), nullptr);

    LogCapture log;
    // A non-class symbol is refused: the call logs the failed condition and returns null, and the
    // table keeps its one class.
    EXPECT_EQ(classes.adopt(std::make_unique<VarSymbol>("stray", nullptr, 0)), nullptr);
    EXPECT_TRUE(log.contains("Condition: pClSym"));
    EXPECT_EQ(classes.size(), 1u);

    ClassSymbol* tank = classes.loadInterface("Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->isDefined());
    EXPECT_EQ(classes.findClass("tank"), tank);
    EXPECT_EQ(classes.loadInterface("Boat"), nullptr);
    EXPECT_EQ(cache.requests, (std::vector<std::string>{"Tank", "Boat"}));

    ClassSymbolTable withoutCache;
    // With no loader given, loadInterface answers null.
    EXPECT_EQ(withoutCache.loadInterface("Tank"), nullptr);
}

TEST(ClassSymbolTable, ClassInitProcedureJoinsTheTableWithoutChangingOwner)
{
    TypeList::instance().reset();
    ClassSymbolTable classes;
    auto* robot = classes.adopt(std::make_unique<ClassSymbol>("Robot", nullptr));
    addField(*robot->getMembers(), "speed");
    // add puts the class's init procedure in the member table without taking ownership. The
    // procedure is then found as INIT and holds member ID 0.
    robot->getMembers()->add(robot->getInitProc());
    EXPECT_EQ(robot->getMembers()->lookup("INIT", false), robot->getInitProc());
    EXPECT_EQ(robot->getInitProc()->getMemberID(), 0);
    // Destroying the table and the class frees the init procedure once (sanitizers).
}

} // namespace
