#include <gtest/gtest.h>

#include "LoadingTestSupport.h"

namespace vmtest {
namespace {

// A system class deriving from GeneralSystemObject; both in one file.
ClassFileBuilder padFile(const std::string& name)
{
    ClassFileBuilder file;
    file.defineClass(1, "GeneralSystemObject", 0, {0, 0}, {0, 1}, ClassFileBuilder::CLASS_USED_AS_BASE)
        .method(0, "beep", 0)
        .defineClass(2, name, 1, {0, 0}, {1, 3}, ClassFileBuilder::CLASS_USED_AS_BASE)
        .method(1, "flash", 0)
        .method(2, "count", 0, {VMINT, 0})
        .code({0xAF});
    return file;
}

// Each test binds a system class of its own name. Binding points the system class's methods
// into the code of every file that uses it, and that code references the system class's:
// the system classes stay loaded, as in the game, so that neither is left unreachable.
class NativeBindingTest : public LoadingTest {
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        mSystem = std::string("Pad") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        writeClassFile("Include/" + mSystem + ".vmf", padFile(mSystem));
    }

    int32_t loadSystem(VmClassID& id) { return manager().loadClass(mSystem, id); }

    std::string mSystem;

    static std::vector<uint8_t> stub(uint8_t index) { return {0xAA, index, 0xAF}; }
    static std::vector<uint8_t> bytesAt(const VmMethod& method)
    {
        const auto& bytes = method.getOffset().code->getBytes();
        const auto at = static_cast<std::size_t>(method.getOffset().offset);
        return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 3)};
    }
};

TEST_F(NativeBindingTest, SystemClassGetsShadowClassAndStubs)
{
    TestRegistry natives(mSystem, {"count", "beep", "flash"});
    manager().setNativeRegistry(&natives);
    VmClassID id = -1;
    ASSERT_EQ(loadSystem(id), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode(mSystem);
    EXPECT_EQ(natives.mLastMask, 3u) << "the access bits of the whole chain";

    // The shadow class follows the file's classes in the class table.
    ASSERT_EQ(code->classCount(), 4);
    EXPECT_EQ(code->getClassTable().entry(3).first, "Shadow" + mSystem);
    VmClass* shadow = code->getClass(3);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getName(), "Shadow" + mSystem);
    EXPECT_EQ(shadow->getParentID(), id);
    EXPECT_EQ(shadow->getVTable(), &natives.mTable);
    EXPECT_EQ(manager().checkClass(id)->getVTable(), nullptr);

    // Stubs for the root's one method, the class's three and the shadow's three.
    EXPECT_EQ(code->getBytes().size(), 1u + 21u);
    for (VmClass* cls : {manager().checkClass(id), shadow}) {
        EXPECT_EQ(bytesAt(cls->getMethod(0)), stub(1)) << cls->getName();
        EXPECT_EQ(bytesAt(cls->getMethod(1)), stub(2));
        EXPECT_EQ(bytesAt(cls->getMethod(2)), stub(0));
    }
    // The parent was patched too, before the class.
    const VmClass* general = code->getClass("GeneralSystemObject", false);
    EXPECT_EQ(bytesAt(general->getMethod(0)), stub(1));
    EXPECT_EQ(general->getMethod(0).getOffset().offset, 1);
}

TEST_F(NativeBindingTest, UsingFileBindsTheSystemClassAgainIntoItsOwnCode)
{
    TestRegistry natives(mSystem, {"beep", "flash", "count"});
    manager().setNativeRegistry(&natives);
    ClassFileBuilder user;
    user.externalClass(1, mSystem, ClassFileBuilder::CLASS_USED_AS_BASE)
        .defineClass(2, "Pad", 1, {0, 0}, {3, 4})
        .method(3, "play", 0)
        .code({0xAF});
    writeClassFile("Vehicles/Pad.vmf", user);
    VmClassID padID = -1;
    ASSERT_EQ(load("Pad", padID), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode("Pad");
    const VmClass* system = code->getClass(mSystem, false);
    // The external system class now points into this file's stubs; "Pad" itself is no
    // system class and keeps its body.
    EXPECT_EQ(system->getMethod(1).getOffset().code.get(), code.get());
    EXPECT_EQ(code->getClass("Shadow" + mSystem, false)->getParentID(), system->getID());
    EXPECT_EQ(code->getClass("ShadowPad", false), nullptr);
    EXPECT_EQ(manager().checkClass(padID)->getMethod(3).getOffset().offset, 0);
    EXPECT_EQ(code->getBytes().size(), 1u + 21u);
}

TEST_F(NativeBindingTest, MissingNativeStopsTheClassAtThatMethod)
{
    TestRegistry natives(mSystem, {"beep", "count"});
    manager().setNativeRegistry(&natives);
    LogCapture log;
    VmClassID id = -1;
    ASSERT_EQ(loadSystem(id), VmCodeManager::LOAD_OK);
    EXPECT_TRUE(log.contains("VmCode::patchMethodsInClass: Printing erroneous vft...\n  beep\n  count\n"));
    EXPECT_TRUE(log.contains("VmCode::patchMethodsInClass: Function flash not found in native code!"));
    const VmClass* cls = manager().checkClass(id);
    EXPECT_EQ(bytesAt(cls->getMethod(0)), stub(0));
    // "flash" and the methods after it keep their bodies.
    EXPECT_EQ(cls->getMethod(1).getOffset().offset, 0);
    EXPECT_EQ(cls->getMethod(2).getOffset().offset, 0);
}

TEST_F(NativeBindingTest, TableBeyondOneByteIndexIsNotBound)
{
    std::vector<std::string> names;
    for (int i = 0; i < 257; ++i)
        names.push_back("native" + std::to_string(i));
    names.back() = "beep"; // only reachable as index 256
    names[0] = "flash";
    names[1] = "count";
    TestRegistry natives(mSystem, names);
    manager().setNativeRegistry(&natives);
    LogCapture log;
    VmClassID id = -1;
    ASSERT_EQ(loadSystem(id), VmCodeManager::LOAD_OK);
    EXPECT_TRUE(log.contains("the native table of class " + mSystem + " has 257 functions"));
    const RCPtr<VmCode> code = manager().getCode(mSystem);
    EXPECT_EQ(code->getBytes().size(), 1u);
    EXPECT_EQ(code->getClass("Shadow" + mSystem, false)->getVTable(), nullptr);
}

TEST_F(NativeBindingTest, WithoutRegistryNothingIsBound)
{
    VmClassID id = -1;
    ASSERT_EQ(loadSystem(id), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode(mSystem);
    EXPECT_EQ(code->classCount(), 3);
    EXPECT_EQ(code->getBytes().size(), 1u);
}

// Classes loaded under one registry call the natives of the registry set after it (tests
// swap in recording natives for classes another test loaded).
TEST_F(NativeBindingTest, ANewRegistryRebindsTheLoadedClasses)
{
    TestRegistry first(mSystem, {"beep", "flash", "count"});
    manager().setNativeRegistry(&first);
    VmClassID id = -1;
    ASSERT_EQ(loadSystem(id), VmCodeManager::LOAD_OK);
    VmClass* shadow = manager().getCode(mSystem)->getClass("Shadow" + mSystem, false);
    ASSERT_EQ(shadow->getVTable(), &first.mTable);

    TestRegistry second(mSystem, {"beep", "flash", "count"});
    manager().setNativeRegistry(&second);
    EXPECT_EQ(shadow->getVTable(), &second.mTable);
    manager().setNativeRegistry(&first);
    EXPECT_EQ(shadow->getVTable(), &first.mTable);

    // A registry without a table for the class leaves it bound as it was, with a log line.
    TestRegistry other("Other" + mSystem, {"beep"});
    LogCapture log;
    manager().setNativeRegistry(&other);
    EXPECT_TRUE(log.contains("no native table for class Shadow" + mSystem)) << log.text();
    EXPECT_EQ(shadow->getVTable(), &first.mTable);
    manager().setNativeRegistry(nullptr);
}

} // namespace
} // namespace vmtest
