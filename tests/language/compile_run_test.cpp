// Classes built as syntax trees, generated, written as class files and run by the
// script machine: the compiler's code and the machine must agree.

#include <gtest/gtest.h>

#include <filesystem>

#include "TreeBuilder.h"
#include "language/CodeGen.h"
#include "language/TreeProlog.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

// A method of the compiled class with its frame, prologue and locals.
struct Method {
    // The procedure symbol; for "init" it is the owning class's own init procedure rather than a
    // new one, so every test that builds an init fills that one procedure.
    UserProcSymbol* proc = nullptr;
    // A child scope of the owner's members that holds THIS, the parameters, the result variable
    // and any locals; it also becomes the member list of the method's frame class.
    GeneralSymbolTable* scope = nullptr;
    // The THIS variable, adopted first and always with number 0, before any parameter.
    VarSymbol* self = nullptr;
    // Stays null for a sub; for a function it is the local with the method's own name, and
    // assigning to it sets the value the call returns.
    VarSymbol* result = nullptr;
    BodyNode* body() { return proc->getNode()->getBody(); }
};

// Each test builds syntax trees for the public class "Cmp" and any helper classes, calls build()
// to generate and load them, then calls the methods through Qelfunc and checks the results.
class CompileAndRun : public vmtest::LoadingTest {
protected:
    // The type list and the code stream state are reset before "Cmp" gets its user type, so every
    // test starts from the same empty type list; the table classes owns the new symbol and cls
    // only points into it.
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        TypeList::instance().reset();
        resetCodeStreamState();
        auto owned = std::make_unique<ClassSymbol>("Cmp", nullptr);
        cls = owned.get();
        cls->setType(TypeList::instance().getUserType("Cmp", nullptr, cls));
        cls->setPublic(true);
        classes.adopt(std::move(owned));
    }
    void TearDown() override
    {
        // The arena is cleared before the base TearDown, so all tree nodes a test made are freed
        // by then.
        arena.clear();
        vmtest::LoadingTest::TearDown();
    }

    // The usual case: a method of "Cmp"; the other overload takes an explicit owner such as
    // "Part".
    Method method(const std::string& name, TypeInfo* result, std::vector<std::pair<std::string, TypeInfo*>> params)
    {
        return method(*cls, name, result, std::move(params));
    }
    // Builds the scope, THIS and the parameters in the order given, picks or makes the procedure,
    // adds the result variable, wraps the scope in a frame class and appends the prologue. For
    // example, method("sum", integer, {{"n", integer}}) yields the frame class "Cmp.sum" with
    // THIS, n and the result local sum.
    Method method(ClassSymbol& owner, const std::string& name, TypeInfo* result,
                  std::vector<std::pair<std::string, TypeInfo*>> params)
    {
        ClassSymbol* cls = &owner;
        Method m;
        m.scope = cls->getMembers()->makeChildScope();
        m.self = m.scope->adopt(std::make_unique<VarSymbol>("THIS", cls->getType(), 0));
        // Parameters are adopted in list order after THIS, all with ParmID, so their order here is
        // the order callers must push arguments.
        for (const auto& [parameterName, type] : params)
            m.scope->adopt(std::make_unique<VarSymbol>(parameterName, type, SymbolToken::ParmID));
        // An init reuses the class's init procedure: it is added to the members, given this scope
        // as its parameters, and its init node is told which variable is THIS.
        if (name == "init") {
            m.proc = cls->getInitProc();
            cls->getMembers()->add(m.proc);
            m.proc->setParameters(m.scope);
            cls->getInitProc()->getInitNode()->setThisVariable(m.self);
        } else {
            // A result type makes a function (FuncID); a null one makes a sub (SubID).
            m.proc = cls->getMembers()->adopt(std::make_unique<UserProcSymbol>(
                name, result, result != nullptr ? SymbolToken::FuncID : SymbolToken::SubID, m.scope));
        }
        m.proc->setOwner(cls);
        m.scope->setOwner(m.proc);
        if (result != nullptr) {
            m.result = m.scope->adopt(std::make_unique<VarSymbol>(name, result, SymbolToken::LocalID));
            // The static_cast relies on the node being a FunctionNode whenever a result type is
            // given.
            static_cast<FunctionNode*>(m.proc->getNode())->setResultVariable(m.result);
        }
        // The frame class is named "Owner.method", e.g. "Cmp.less", and gets its own user type.
        const std::string frameName = cls->getName() + "." + name;
        auto frame = std::make_unique<ClassSymbol>(frameName, ClassSymbol::GivenMembers{m.scope});
        frame->setType(TypeList::instance().getUserType(frameName, nullptr, frame.get()));
        m.proc->getNode()->setFrameSymbol(frame.get());
        classes.adopt(std::move(frame));
        // Runs when the method is made, before the test adds any statement with addLast.
        appendPrologue(arena, *m.proc->getNode(), *m.scope);
        return m;
    }

    // Locals go into the same scope as the parameters, with LocalID, and must be added before
    // build() generates the code.
    VarSymbol* local(Method& m, const std::string& name, TypeInfo* type)
    {
        return m.scope->adopt(std::make_unique<VarSymbol>(name, type, SymbolToken::LocalID));
    }
    // Looks a parameter up by name in the method's scope; the static_cast takes whatever lookup
    // returns to be a VarSymbol.
    VarSymbol* parameter(Method& m, const std::string& name)
    {
        return static_cast<VarSymbol*>(m.scope->lookup(name, false));
    }
    // Every use of a variable needs a fresh lvalue node, all of them owned by the arena.
    VarLvalue* var(VarSymbol* symbol) { return arena.make<VarLvalue>(symbol); }

    // Generates every class, writes "Vehicles/Cmp.vmf" and starts a machine on it.
    std::unique_ptr<VirtualMachine> build()
    {
        // The members of "Cmp" are renumbered and then closed before any code is generated.
        cls->getMembers()->renumberMembers();
        cls->setMembersClosed(true);
        CodeStream code;
        // EXPECT rather than ASSERT lets build() go on and still return a machine; the callers'
        // ASSERT_TRUE(vm) only checks that the pointer is not null.
        EXPECT_TRUE(generateCode(classes, code));
        std::filesystem::create_directories(vmtest::programDirectory() + "/Vehicles");
        EXPECT_TRUE(code.writeVMFFile(vmtest::programDirectory() + "/Vehicles/Cmp.vmf", *cls, classes,
                                      VmCodeManager::defaultSearchPath()));
        forget("Cmp");
        auto vm = std::make_unique<VirtualMachine>();
        // Loads "Cmp" from the class file just written under Vehicles.
        EXPECT_TRUE(vm->loadClass("Cmp", ""));
        return vm;
    }

    ClassSymbolTable classes;
    TreeArena arena;
    ClassSymbol* cls = nullptr;
};

TEST_F(CompileAndRun, StringsCompareLikeNumbers)
{
    Method less = method("less", TypeList::booleanType(), {});
    less.body()->addLast(arena.make<SetNode>(
        var(less.result), arena.make<LtExpr>(TypeList::stringType(), arena.make<StringConst>("a"),
                                             arena.make<StringConst>("b"))));
    Method greater = method("greater", TypeList::booleanType(), {});
    greater.body()->addLast(arena.make<SetNode>(
        var(greater.result), arena.make<GtExpr>(TypeList::stringType(), arena.make<StringConst>("a"),
                                                arena.make<StringConst>("b"))));
    auto vm = build();
    ASSERT_TRUE(vm);
    // The default result false is the opposite of the expected true, and callGreater's default
    // true is the opposite of its expected false, so neither check can pass unless the call sets
    // the result.
    Qelfunc<bool> callLess(vm.get(), nullptr, false);
    ASSERT_TRUE(callLess.call("less"));
    EXPECT_TRUE(callLess.result()) << "\"a\" < \"b\"";
    Qelfunc<bool> callGreater(vm.get(), nullptr, true);
    ASSERT_TRUE(callGreater.call("greater"));
    EXPECT_FALSE(callGreater.result());
}

TEST_F(CompileAndRun, LoopsArgumentsStringsAndPowers)
{
    TypeInfo* integer = TypeList::integerType();
    TypeInfo* real = TypeList::floatType();
    auto constant = [&](int32_t v) { return arena.make<IntConst>(v); };

    // sum(n): FOR i = 1 TO n: sum = sum + i: NEXT
    Method sum = method("sum", integer, {{"n", integer}});
    VarSymbol* i = local(sum, "i", integer);
    auto* loop = arena.make<ForNode>();
    // A null step leaves the default; with n = 4 the body adds 1+2+3+4, giving 10.
    loop->setParts(var(i), constant(1), var(parameter(sum, "n")), nullptr);
    loop->getBody()->addLast(
        arena.make<SetNode>(var(sum.result), arena.make<PlusExpr>(integer, var(sum.result), var(i))));
    sum.body()->addLast(loop);

    // steps(s): FOR f = 0 TO 1 STEP s: steps = steps + 1: NEXT (a Float step below 1)
    Method steps = method("steps", integer, {{"s", real}});
    VarSymbol* f = local(steps, "f", real);
    auto* floatLoop = arena.make<ForNode>();
    // Integer bounds 0 and 1 with the Float step s = 0.5 run the body at f = 0, 0.5 and 1, so the
    // count is 3.
    floatLoop->setParts(var(f), constant(0), constant(1), var(parameter(steps, "s")));
    floatLoop->getBody()->addLast(
        arena.make<SetNode>(var(steps.result), arena.make<PlusExpr>(integer, var(steps.result), constant(1))));
    steps.body()->addLast(floatLoop);

    // down(): FOR k = 10 TO 1 STEP -3: down = down * 10 + k: NEXT, leaving the loop at k = 4
    Method down = method("down", integer, {});
    VarSymbol* k = local(down, "k", integer);
    auto* downLoop = arena.make<ForNode>();
    // The ExitNode below targets this loop node itself.
    downLoop->label = "FOR";
    // k takes the values 10, 7 and 4. At 10, down = 0*10+10 = 10; at 7, down = 10*10+7 = 107; at 4
    // the SELECT arm leaves the loop before the assignment, so 107 is returned.
    downLoop->setParts(var(k), constant(10), constant(1), constant(-3));
    auto* select = arena.make<SelectNode>();
    select->setSelector(var(k));
    auto* values = arena.make<ExprList>();
    values->addLast(constant(4));
    // The 99 is never matched, because k only reaches 10, 7 and 4.
    values->addLast(constant(99));
    auto* arm = arena.make<CaseClause>(values);
    // The parent links of the case arm and of the exit are set by hand, since these nodes do not
    // set them here themselves.
    arm->parent = downLoop;
    auto* leave = arena.make<ExitNode>(downLoop);
    leave->parent = arm;
    arm->getBody()->addLast(leave);
    select->addCase(arm);
    downLoop->getBody()->addLast(select);
    // The assignment comes after the SELECT in the loop body, which is why the EXIT at 4 skips it.
    downLoop->getBody()->addLast(arena.make<SetNode>(
        var(down.result), arena.make<PlusExpr>(integer, arena.make<TimesExpr>(integer, var(down.result), constant(10)),
                                               var(k))));
    down.body()->addLast(downLoop);

    // text(): "ab" & "cd" & "e"
    Method text = method("text", TypeList::stringType(), {});
    auto* concat = arena.make<ConcatExpr>();
    for (const char* part : {"ab", "cd", "e"})
        concat->addOperand(arena.make<StringConst>(part));
    text.body()->addLast(arena.make<SetNode>(var(text.result), concat));

    // power(): 2 ^ 10 + 3 ^ 0 + 2 ^ -1
    Method power = method("power", real, {});
    // 2^10 + 3^0 + 2^-1 = 1024 + 1 + 0.5 = 1025.5; the negative exponent needs a real result.
    auto* sumOfPowers = arena.make<PlusExpr>(
        real, arena.make<PlusExpr>(real, arena.make<ExpExpr>(constant(2), constant(10)),
                                   arena.make<ExpExpr>(constant(3), constant(0))),
        arena.make<ExpExpr>(constant(2), constant(-1)));
    power.body()->addLast(arena.make<SetNode>(var(power.result), sumOfPowers));

    auto vm = build();
    ASSERT_TRUE(vm);
    Qelfunc<int32_t> callSum(vm.get(), nullptr, -1);
    callSum.pushInt(4);
    ASSERT_TRUE(callSum.call("sum"));
    EXPECT_EQ(callSum.result(), 10);

    Qelfunc<int32_t> callSteps(vm.get(), nullptr, -1);
    callSteps.pushFloat(0.5f);
    ASSERT_TRUE(callSteps.call("steps"));
    EXPECT_EQ(callSteps.result(), 3) << "0, 0.5 and 1";

    Qelfunc<int32_t> callDown(vm.get(), nullptr, -1);
    ASSERT_TRUE(callDown.call("down"));
    EXPECT_EQ(callDown.result(), 107) << "10, then 7, then EXIT at 4";

    Qelfunc<std::string> callText(vm.get(), nullptr, std::string());
    ASSERT_TRUE(callText.call("text"));
    EXPECT_EQ(callText.result(), "abcde");

    Qelfunc<float> callPower(vm.get(), nullptr, 0.0f);
    ASSERT_TRUE(callPower.call("power"));
    EXPECT_FLOAT_EQ(callPower.result(), 1025.5f);
    // After five calls, which include three loops, the machine's stack must be empty again.
    EXPECT_EQ(vm->getStackOps().size(), 0u) << "every loop dropped its values";
}

TEST_F(CompileAndRun, AStepOfZeroThrowsInsteadOfLoopingForever)
{
    TypeInfo* integer = TypeList::integerType();
    // spin(): FOR i = 1 TO 3 STEP 0.5 (truncated to 0 for an Integer variable)
    Method spin = method("spin", integer, {});
    auto* loop = arena.make<ForNode>();
    // The Float step 0.5 is truncated to 0 for the Integer variable i, and the machine must fail
    // the call rather than loop forever.
    loop->setParts(var(local(spin, "i", integer)), arena.make<IntConst>(1), arena.make<IntConst>(3),
                   arena.make<FloatConst>(0.5f));
    spin.body()->addLast(loop);
    auto vm = build();
    ASSERT_TRUE(vm);
    Qelfunc<int32_t> callSpin(vm.get(), nullptr, -1);
    // The call must return false, and the check below shows a failing call leaves nothing on the
    // stack.
    EXPECT_FALSE(callSpin.call("spin"));
    EXPECT_EQ(vm->getStackOps().size(), 0u) << "the failed call leaves nothing behind";
}

TEST_F(CompileAndRun, NewObjectsTakeTheirInitArgumentsInOrder)
{
    TypeInfo* integer = TypeList::integerType();
    auto owned = std::make_unique<ClassSymbol>("Part", nullptr);
    ClassSymbol* part = owned.get();
    part->setType(TypeList::instance().getUserType("Part", nullptr, part));
    classes.adopt(std::move(owned));
    // total and the array slots are instance members of Part with VarID, each owned by Part.
    VarSymbol* total = part->getMembers()->adopt(std::make_unique<VarSymbol>("total", integer, SymbolToken::VarID));
    total->setOwner(part);
    auto* slots = part->getMembers()->adopt(std::make_unique<ArraySymbol>("slots", integer, SymbolToken::VarID));
    slots->setOwner(part);
    // Part.init(a, b): total = a * 10 + b
    Method init = method(*part, "init", nullptr, {{"a", integer}, {"b", integer}});
    init.body()->addLast(arena.make<SetNode>(
        arena.make<DotLvalue>(var(init.self), total),
        arena.make<PlusExpr>(integer,
                             arena.make<TimesExpr>(integer, var(parameter(init, "a")), arena.make<IntConst>(10)),
                             var(parameter(init, "b")))));
    // The member array slots(3), allocated by the private initialiser; init stores into it.
    part->getInitProc()->getInitNode()->getPrivateInit()->addLast(makeArrayAllocation(
        arena, arena.make<DotLvalue>(arena.make<ThisExpr>(part), slots), *slots, arena.make<IntConst>(3)));
    init.body()->addLast(arena.make<SetNode>(
        arena.make<SubscriptLvalue>(integer, arena.make<DotLvalue>(var(init.self), slots), arena.make<IntConst>(2)),
        arena.make<IntConst>(100)));
    // make(): obj = NEW Part(1, 2): make = obj.total + HBOUND(obj.slots) + obj.slots(2)
    Method make = method("make", integer, {});
    VarSymbol* obj = local(make, "obj", part->getType());
    auto* args = arena.make<ExprList>();
    // After two addFirst calls the list is 2 then 1; the expected 12 = 1*10 + 2 shows that a
    // received 1 and b received 2, so the list holds the arguments last one first.
    args->addFirst(arena.make<IntConst>(1));
    args->addFirst(arena.make<IntConst>(2));
    auto* initCall = arena.make<FuncExpr>(part->getInitProc(), arena.make<DupExpr>(part->getType(), 2), args);
    make.body()->addLast(arena.make<SetNode>(var(obj), arena.make<NewExpr>(part, initCall)));
    auto* element = arena.make<SubscriptLvalue>(integer, arena.make<DotLvalue>(var(obj), slots), arena.make<IntConst>(2));
    make.body()->addLast(arena.make<SetNode>(
        var(make.result),
        arena.make<PlusExpr>(integer,
                             arena.make<PlusExpr>(integer, arena.make<DotLvalue>(var(obj), total),
                                                  arena.make<HboundExpr>(arena.make<DotLvalue>(var(obj), slots))),
                             element)));

    auto vm = build();
    ASSERT_TRUE(vm);
    Qelfunc<int32_t> callMake(vm.get(), nullptr, -1);
    ASSERT_TRUE(callMake.call("make"));
    // total is 1*10+2 = 12, HBOUND(slots) is 3 and slots(2) was set to 100 by init.
    EXPECT_EQ(callMake.result(), 12 + 3 + 100);
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

} // namespace
