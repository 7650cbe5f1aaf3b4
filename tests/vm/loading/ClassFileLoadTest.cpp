/*
 * Checks how class files load against a base class that changed after they were compiled, plus the
 * loader's other rules. currentBase writes today's Base and subFile writes Sub as compiled against
 * an older Base. SetUp forgets both classes and rewrites Base before every test, so each load
 * reads the files afresh. The tests then load through the fixture and inspect the resulting VmCode
 * and VmClass: renumbered method and field IDs, patched code operands, logged messages, constants
 * and strings, and failures from incompatible references, cycles and erasure.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "LoadingTestSupport.h"
#include "vm/VmClassRegistry.h"

namespace vmtest {
namespace {

// Base as it is now: since Sub was compiled, "turn" (ID 2) and "honk" (ID 4) were added,
// which moved "stop" from 2 to 3, and the field "secret" was added.
ClassFileBuilder currentBase(bool stopPublic = true)
{
    ClassFileBuilder file;
    // The first brace pair is the field range and the second the method range, so Base has fields
    // 0..2 and methods 0..5. The third method argument is the code offset: each method starts at
    // its own byte of the five-byte code.
    file.defineClass(1, "Base", 0, {0, 2}, {0, 5}, ClassFileBuilder::CLASS_USED_AS_BASE)
        .method(0, "destroy", 0)
        .method(1, "go", 1)
        .method(2, "turn", 2, INT, {INT})
        .method(3, "stop", 3, {}, {}, stopPublic)
        .method(4, "honk", 4)
        .field(0, "speed", INT)
        .field(1, "secret", FLOAT, false)
        .code({0xAF, 0xAF, 0xAF, 0xAF, 0xAF});
    return file;
}

// Operands (2 bytes, low first) after an opcode byte each; the last one is not listed in
// the patch table although its value is one that moved.
const std::vector<uint8_t> SubCode = {0x01, 2, 0, 0x01, 3, 0, 0x01, 4, 0, 0x01, 5, 0, 0x01, 1, 0, 0x01, 3, 0, 0xAF};
// Compared with SubCode, the operand at 1 goes from 2 to 3 (stop), at 4 from 3 to 5 (fire), at 7
// from 4 to 2 (turn, now an override) and at 10 from 5 to 7 (reload). The field operand at 13 goes
// from 1 to 2 (armor), and the operand at 16 stays at 3.
const std::vector<uint8_t> PatchedSubCode = {0x01, 3, 0, 0x01, 5, 0, 0x01, 2, 0, 0x01, 7, 0,
                                             0x01, 2, 0, 0x01, 3, 0, 0xAF};

// Sub as compiled against the older Base (methods 0..2, one field).
ClassFileBuilder subFile(uint32_t minor = 2)
{
    // The second constructor argument is the minor file version; only minor 2 and above get the
    // patch tables below, and the incompatibility test relies on minor 1 having none.
    ClassFileBuilder file(1, minor);
    // Sub's own methods were given 3..6 and its field 1..2, directly after the old Base's methods
    // 0..2 and single field; the loader has to move both ranges to fit the current Base.
    file.externalClass(1, "Base", ClassFileBuilder::CLASS_USED_AS_BASE)
        .referencedMethod(2, "stop")
        .referencedField(0, "speed", INT)
        .defineClass(2, "Sub", 1, {1, 2}, {3, 6})
        .method(0, "destroy", 18)
        .method(1, "go", 18)
        .method(3, "fire", 18)
        .method(4, "turn", 18, INT, {INT})
        .method(5, "reload", 18)
        .field(1, "armor", INT)
        .code(SubCode);
    if (minor >= 2) {
        // Method operands at 1 (Base), 4 (Sub; the class-0 pair only advances), then, in a
        // second chunk that appends, 7 and 10; the field operand at 13.
        file.patchTable(0, {{1, 1}, {2, 0}, {1, 2}}).patchTable(0, {{7, 2}, {3, 2}}).patchTable(1, {{13, 2}});
    }
    return file;
}

// Every test in this file starts from the present Base on disk and with neither class known to the
// manager.
class ClassFileLoadTest : public LoadingTest {
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        // Forgetting both names keeps a class left over from an earlier test from answering the
        // load, and removing Sub's file means only the test's own writeClassFile can supply it.
        forget("Base");
        forget("Sub");
        removeGameFile("Vehicles/Sub.vmf");
        writeClassFile("Include/Base.vmf", currentBase());
    }
};

TEST_F(ClassFileLoadTest, SubclassOfAMovedBaseIsRenumberedAndPatched)
{
    writeClassFile("Vehicles/Sub.vmf", subFile());
    LogCapture log;
    // The filter is widened only around the load, so the nested-load and renumbering messages
    // reach the capture before it is set back to "e".
    ErrorLog::setFilter("eIv");
    VmClassID id = -1;
    ASSERT_EQ(load("Sub", id), VmCodeManager::LOAD_OK);
    ErrorLog::setFilter("e");

    // Base was loaded, completely, while Sub's file was being read.
    const std::string text = log.text();
    const auto subStart = text.find("VmCodeManager::loadClass(Vehicles/Sub.vmf): attempting to load VMF");
    const auto baseStart = text.find("VmCodeManager::loadClass(Include/Base.vmf): attempting to load VMF");
    const auto resumed = text.find("Resuming Base");
    ASSERT_NE(baseStart, std::string::npos);
    // Sub's load starts first, Base's load runs inside it, and only after that does the Base
    // message "Resuming Base" appear.
    EXPECT_LT(subStart, baseStart);
    EXPECT_LT(baseStart, resumed);
    const RCPtr<VmCode> base = manager().getCode("Base");
    const RCPtr<VmCode> sub = manager().getCode("Sub");
    ASSERT_TRUE(base && sub);
    EXPECT_TRUE(sub->references(base.get()));

    VmClass* cls = manager().checkClass(id);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getName(), "Sub");
    EXPECT_EQ(cls->getParentID(), base->getClassID("Base"));
    EXPECT_TRUE(cls->isSubclassOf("Base"));
    EXPECT_TRUE(cls->isSubclassOf("Sub"));
    EXPECT_FALSE(cls->getParent()->isSubclassOf("Sub"));
    EXPECT_FALSE(cls->isSubclassOf("NoSuchClass"));
    // Own methods move up by the two methods Base gained; "turn" now overrides Base's.
    EXPECT_EQ(cls->getMethodIDRange(), std::make_pair(5, 8));
    // Sub's own range 3..6 shifts by Base's two extra methods to 5..8, so fire goes from 3 to 5
    // and reload from 5 to 7. turn, which was 4, takes Base's slot 2 as an override.
    const std::vector<std::pair<int32_t, std::string>> slots = {{0, "destroy"}, {1, "go"},   {2, "turn"},
                                                                {3, "stop"},    {4, "honk"}, {5, "fire"},
                                                                {7, "reload"}};
    for (const auto& [slot, name] : slots)
        EXPECT_EQ(cls->getMethodName(slot), name) << slot;
    // Slot 6 is where turn would have landed after the shift (4 + 2), but the forced override
    // moved it to 2, so the slot stays empty.
    EXPECT_EQ(cls->getMethodName(6), "");
    // Slots 0, 1 and 2 are Sub's own destroy, go and turn overriding Base's; only stop at 3 still
    // runs Base's code.
    for (int32_t own : {0, 1, 2, 5, 7})
        EXPECT_EQ(cls->getMethod(own).getOffset().code.get(), sub.get()) << own;
    EXPECT_EQ(cls->getMethod(3).getOffset().code.get(), base.get());
    EXPECT_EQ(cls->getDestroyMethod(), 0);
    EXPECT_NE(text.find("VmCode::Load(Vehicles/Sub.vmf): method Sub.turn() matches new base-class method "
                        "Base.turn() -- FORCING OVERRIDE"),
              std::string::npos);
    // The ID change shown here is the patch at operand 1, from 2 to 3.
    EXPECT_NE(text.find("VMF Vehicles/Sub.vmf: referenced method Base.stop has changed ID from 2 to 3"),
              std::string::npos);
    EXPECT_NE(text.find("subclass field armor has been bumped from 1 to 2"), std::string::npos);

    // Fields: inherited ones keep their IDs, the own one moved by one.
    EXPECT_EQ(cls->getFieldCount(), 3);
    // Base's public speed and private secret keep IDs 0 and 1; armor, compiled as 1, is bumped to
    // 2, which gives the range (2, 3).
    EXPECT_EQ(cls->fieldEntry(1).first, "secret");
    EXPECT_EQ(cls->fieldEntry(2).first, "armor");
    EXPECT_EQ(cls->getFieldIDRange(), std::make_pair(2, 3));

    // Exactly the listed operands changed.
    EXPECT_EQ(sub->getBytes(), PatchedSubCode);

    // The same name again: the same class, without reading the file.
    removeGameFile("Vehicles/Sub.vmf");
    VmClassID again = -1;
    // The file is gone, so a successful load with the same ID can only come from the manager's
    // existing entry.
    EXPECT_EQ(load("Sub", again), VmCodeManager::LOAD_OK);
    EXPECT_EQ(again, id);
}

TEST_F(ClassFileLoadTest, OlderFileVersionWithMovedIDsIsIncompatible)
{
    writeClassFile("Vehicles/Sub.vmf", subFile(1));
    LogCapture log;
    // Without a patch table the moved IDs cannot be rewritten. The four methods are stop, fire,
    // turn and reload; the one field is armor.
    EXPECT_EQ(load("Sub"), VmCodeManager::LOAD_FAILED);
    EXPECT_TRUE(log.contains("VmCode::Load(Vehicles/Sub.vmf): file is INCOMPATIBLE and must be recompiled; 4 "
                             "methods and 1 fields have changed IDs."));
    EXPECT_TRUE(log.contains("VmCodeManager::loadClass(Sub, Vehicles/Sub.vmf) couldn't load"));
    // Base itself loaded and stays.
    EXPECT_TRUE(manager().getCode("Base"));
}

TEST_F(ClassFileLoadTest, VersionOneTwoWithoutPatchTableKeepsItsCode)
{
    ClassFileBuilder file = subFile(2);
    // subFile adds its three patchTable chunks last, so cutting three chunks from the end removes
    // exactly those.
    file.chunks().resize(file.chunks().size() - 3); // drop the "PT" chunks
    writeClassFile("Vehicles/Sub.vmf", file);
    ASSERT_EQ(load("Sub"), VmCodeManager::LOAD_OK);
    // A 1.2 file with no patch table still loads, and its operands are left as compiled.
    EXPECT_EQ(manager().getCode("Sub")->getBytes(), SubCode);
}

TEST_F(ClassFileLoadTest, ReferencedMethodMadePrivateFails)
{
    // Here Base's stop is private, while Sub still references it.
    writeClassFile("Include/Base.vmf", currentBase(false));
    writeClassFile("Vehicles/Sub.vmf", subFile());
    LogCapture log;
    EXPECT_EQ(load("Sub"), VmCodeManager::LOAD_FAILED);
    EXPECT_TRUE(log.contains("ReferencedMethodReader::readData(Vehicles/Sub.vmf): file is INCOMPATIBLE and must be "
                             "recompiled; referenced method Base.stop has been changed to private\n"));
}

TEST_F(ClassFileLoadTest, ReferencedMemberChecks)
{
    struct Case {
        const char* what;
        std::function<void(ClassFileBuilder&)> reference;
        const char* logged; // after "...; referenced "
    };
    // Each case references one member of the current Base whose name, return type, parameters or
    // visibility no longer match. The expected text is the part of the log after "referenced ".
    const std::vector<Case> cases = {
        {"gone", [](ClassFileBuilder& f) { f.referencedMethod(1, "vanished"); }, "method Base.vanished no longer exists"},
        {"return type", [](ClassFileBuilder& f) { f.referencedMethod(1, "go", INT); },
         "method Base.go has changed from function returning integer to SUB"},
        {"parameter count", [](ClassFileBuilder& f) { f.referencedMethod(2, "turn", INT); },
         "method Base.turn has changed from 0 to 1 parameters"},
        {"parameter type", [](ClassFileBuilder& f) { f.referencedMethod(2, "turn", INT, {FLOAT}); },
         "method Base.turn's parameter 1 has changed from float to integer"},
        {"field type", [](ClassFileBuilder& f) { f.referencedField(0, "speed", FLOAT); },
         "field Base.speed has changed from float to integer"},
        {"private field", [](ClassFileBuilder& f) { f.referencedField(1, "secret", FLOAT); },
         "field Base.secret has been changed to private"},
    };
    for (const Case& c : cases) {
        ClassFileBuilder file;
        file.externalClass(1, "Base");
        c.reference(file);
        // RefUser has no parent and no members of its own, so the referenced member is the only
        // thing that can make its load fail.
        file.defineClass(2, "RefUser", 0, {0, 0}, {0, 0});
        writeClassFile("Vehicles/RefUser.vmf", file);
        LogCapture log;
        EXPECT_EQ(load("RefUser"), VmCodeManager::LOAD_FAILED) << c.what;
        EXPECT_TRUE(log.contains(std::string("file is INCOMPATIBLE and must be recompiled; referenced ") + c.logged))
            << c.what << "\n" << log.text();
        // A failed load leaves an error entry that would answer the next case without reading the
        // file, so the entry is erased before each new case.
        manager().erase("RefUser");
    }
    // A non-array parameter's element type is not part of its type.
    ClassFileBuilder file;
    // The parameter is a plain integer with element type 9; the load succeeds because element type
    // is compared only for arrays.
    file.externalClass(1, "Base").referencedMethod(2, "turn", INT, {{VMINT, 9}});
    file.defineClass(2, "RefUser", 0, {0, 0}, {0, 0});
    writeClassFile("Vehicles/RefUser.vmf", file);
    EXPECT_EQ(load("RefUser"), VmCodeManager::LOAD_OK);
}

TEST_F(ClassFileLoadTest, OverrideWithoutBaseMethodTakesNextFreeID)
{
    ClassFileBuilder file;
    // Orphan's own methods should start at Base's method count, 5.
    file.externalClass(1, "Base")
        .defineClass(2, "Orphan", 1, {2, 2}, {5, 6})
        .method(2, "gone", 0) // marked as an override (below 5), but Base has no "gone"
        .method(5, "own", 0)
        .method(4, "honk", 0, {}, {}, false) // private: no override of the public one
        .code({0xAF});
    writeClassFile("Vehicles/Orphan.vmf", file);
    LogCapture log;
    ErrorLog::setFilter("eI");
    // The filter is widened so the NO OVERRIDE messages are logged and captured.
    ASSERT_EQ(load("Orphan"), VmCodeManager::LOAD_OK);
    ErrorLog::setFilter("e");
    const VmClass* cls = manager().getCode("Orphan")->getClass("Orphan", false);
    ASSERT_NE(cls, nullptr);
    // own keeps 5; gone and honk, which override nothing, take the next free IDs in chunk order, 6
    // and 7, so the range ends at 8.
    EXPECT_EQ(cls->getMethodIDRange(), std::make_pair(5, 8));
    EXPECT_EQ(cls->getMethodName(6), "gone");
    EXPECT_EQ(cls->getMethodName(5), "own");
    EXPECT_EQ(cls->getMethodName(7), "honk");
    EXPECT_TRUE(log.contains("VmCode::Load(Vehicles/Orphan.vmf): override method Orphan.gone() has no corresponding "
                             "base-class method Base.gone() -- NO OVERRIDE"));
    EXPECT_TRUE(log.contains("VmCode::Load(Vehicles/Orphan.vmf): PRIVATE method Orphan.honk() matches base-class "
                             "method Base.honk() -- NO OVERRIDE"));
}

TEST_F(ClassFileLoadTest, ParentInTheSameFileHandsOnItsPendingMethods)
{
    ClassFileBuilder file;
    // Pair has methods a at offset 0 and destroy at offset 1; PairChild redefines destroy at
    // offset 2 and adds b.
    file.defineClass(1, "Pair", 0, {0, 0}, {0, 2})
        .method(0, "a", 0)
        .method(1, "destroy", 1)
        .defineClass(2, "PairChild", 1, {0, 0}, {2, 3})
        .method(1, "destroy", 2)
        .method(2, "b", 2)
        .code({0xAF, 0xAF, 0xAF});
    writeClassFile("Vehicles/Pair.vmf", file);
    ASSERT_EQ(load("Pair"), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode("Pair");
    const VmClass* child = code->getClass("PairChild", false);
    ASSERT_NE(child, nullptr);
    // The child receives the parent's method table with a still at offset 0, then its own destroy
    // replaces the inherited copy in slot 1.
    EXPECT_EQ(child->getMethodName(0), "a");
    EXPECT_EQ(child->getMethod(0).getOffset().offset, 0);
    EXPECT_EQ(child->getMethod(1).getOffset().offset, 2); // its own destroy replaced the copy
    EXPECT_EQ(child->getMethodName(2), "b");
    EXPECT_EQ(child->getDestroyMethod(), 1);
    EXPECT_EQ(code->getClass("Pair", false)->getDestroyMethod(), 1);
}

TEST_F(ClassFileLoadTest, ConstantsStringsAndCode)
{
    ClassFileBuilder file;
    // The class sits at local ID 2 with nothing at 1, so class numbers with gaps can be checked
    // below.
    file.defineClass(2, "Consts", 0, {0, 1}, {0, 2})
        .method(0, "old", 0x12, {}, {}, true, false) // no 32-bit offset: the 16-bit one holds
        .method(1, "wide", 0x10005)
        .field(0, "list", {VMARRAY, VMFLOAT})
        .intConstants({3, 1}, {10, 20})
        .floatConstants({}, {1.5f, -2.0f})
        .strings({{2, "two"}, {0, "zero"}})
        .longString(4, std::string("a\0b", 3))
        .code({1, 2})
        .code({3});
    writeClassFile("Vehicles/Consts.vmf", file);
    ASSERT_EQ(load("Consts"), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode("Consts");
    // Constants are placed by ID and the gaps are filled with 0: ID 3 gets 10, ID 1 gets 20, and
    // the table has 4 entries because the highest ID is 3.
    EXPECT_EQ(code->getIntConstants(), (std::vector<int32_t>{0, 20, 0, 10}));
    EXPECT_EQ(code->getFloatConstants(), (std::vector<float>{1.5f, -2.0f}));
    // Strings follow the same rule with empty gaps; the long string at ID 4 keeps its embedded
    // NUL, giving three bytes.
    EXPECT_EQ(code->getStringConstants(), (std::vector<std::string>{"zero", "", "two", "", std::string("a\0b", 3)}));
    EXPECT_EQ(code->getBytes(), (std::vector<uint8_t>{1, 2, 3}));
    // ID 4 lies past the four integer constants, so the lookup throws instead of returning 0.
    EXPECT_THROW(code->intConstant(4), std::out_of_range);
    EXPECT_EQ(code->stringConstant(2), "two");
    // Class numbers keep their place; 1 is a gap.
    EXPECT_EQ(code->classCount(), 3);
    EXPECT_EQ(code->getClassTable().entry(0).first, "_null_");
    EXPECT_EQ(code->getClass(1), nullptr);
    const VmClass* cls = code->getClass(2);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getMethod(0).getOffset().offset, 0x12);
    EXPECT_EQ(cls->getMethod(1).getOffset().offset, 0x10005);
    EXPECT_EQ(cls->getField(0).getElementType(), VMFLOAT);
}

TEST_F(ClassFileLoadTest, FieldIDsWrapAndObjectTypesBecomeClassIDs)
{
    // A base class whose field range ends at 3; the subclass thinks its field 65535 comes
    // right after one inherited field.
    ClassFileBuilder base;
    // WrapBase has fields 0..3 and no methods; it is forgotten so the nested load reads this file.
    base.defineClass(1, "WrapBase", 0, {0, 3}, {0, 0});
    writeClassFile("Include/WrapBase.vmf", base);
    forget("WrapBase");
    ClassFileBuilder file;
    // Wrap was compiled with its fields starting at 1, but the base now ends at 3, so its fields
    // move by 2.
    file.externalClass(1, "WrapBase")
        .defineClass(2, "Wrap", 1, {1, 0xFFFF}, {0, 1})
        .method(0, "make", 0, {1, 0}, {{2, 0}}) // returns a WrapBase, takes a Wrap
        .chunk("FL", 1, {u16(65535), i16(1), i16(0), u8(1), str8("w")}) // bumped by 2: wraps to 1
        .code({0xAF});
    writeClassFile("Vehicles/Wrap.vmf", file);
    ASSERT_EQ(load("Wrap"), VmCodeManager::LOAD_OK);
    const RCPtr<VmCode> code = manager().getCode("Wrap");
    const VmClass* cls = code->getClass("Wrap", false);
    const VmClassID baseID = code->getClassID("WrapBase");
    // Class types in the file name local IDs (1 is WrapBase, 2 is Wrap); after loading they hold
    // the registry class IDs.
    EXPECT_EQ(cls->getMethod(0).getReturnType().type, baseID);
    EXPECT_EQ(cls->getMethod(0).getParams().at(0).type, cls->getID());
    EXPECT_EQ(cls->fieldEntry(1).first, "w");
    EXPECT_EQ(cls->getField(1).getType(), baseID);
}

TEST_F(ClassFileLoadTest, FileWithoutChunksHoldsOnlyTheNullClass)
{
    // A default builder with no chunks gives a file made only of its header, and it is loaded
    // straight through VmCode::Load, bypassing the manager.
    std::istringstream in(ClassFileBuilder().bytes());
    RCPtr<VmCode> code(new VmCode("Vehicles/Empty.vmf"));
    ASSERT_TRUE(code->Load(in));
    // Even an empty file has the null class at index 0.
    EXPECT_EQ(code->classCount(), 1);
    EXPECT_EQ(code->getClassTable().entry(0).first, "_null_");
    EXPECT_NE(code->getClass(0), nullptr);
    EXPECT_TRUE(code->getBytes().empty());
    EXPECT_TRUE(code->getIntConstants().empty());
    EXPECT_TRUE(code->getStringConstants().empty());
}

TEST_F(ClassFileLoadTest, ClassesThatUseEachOtherCannotLoad)
{
    ClassFileBuilder ping;
    ping.externalClass(1, "Pong").defineClass(2, "Ping", 0, {0, 0}, {0, 0});
    ClassFileBuilder pong;
    pong.externalClass(1, "Ping").defineClass(2, "Pong", 0, {0, 0}, {0, 0});
    writeClassFile("Vehicles/Ping.vmf", ping);
    writeClassFile("Vehicles/Pong.vmf", pong);
    // Pong is forgotten so the load of Ping has to read Pong's file, which in turn needs Ping.
    forget("Pong");
    EXPECT_EQ(load("Ping"), VmCodeManager::LOAD_FAILED);
    VmClassID id = -1;
    // After the cycle, Pong also reports LOAD_FAILED instead of loading.
    EXPECT_EQ(manager().findClass("Pong", "", id), VmCodeManager::LOAD_FAILED);
}

TEST_F(ClassFileLoadTest, ErasedCodeGoesWithItsClasses)
{
    writeClassFile("Vehicles/Sub.vmf", subFile());
    VmClassID id = -1;
    ASSERT_EQ(load("Sub", id), VmCodeManager::LOAD_OK);
    RCPtr<VmCode> held = manager().getCode("Sub");
    // erase drops the manager's entry, but `held` still owns a reference to the code.
    manager().erase("Sub");
    // A holder keeps the code and its classes.
    EXPECT_NE(VmClassRegistry::findClass(id), nullptr);
    // Releasing the last reference takes the code's classes out of the registry.
    held = RCPtr<VmCode>();
    EXPECT_EQ(VmClassRegistry::findClass(id), nullptr);
}

} // namespace
} // namespace vmtest
