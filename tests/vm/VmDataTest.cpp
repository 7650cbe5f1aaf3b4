/*
 * Checks VmData, the value whose strings, arrays, objects and handlers live in a machine's heap.
 * It covers reference counts through copying and assignment, checked element and character access,
 * and logged fallbacks when a value is read as the wrong kind. It also covers pool-index loads and
 * stores, handler equality, printing of every kind, and what values do once their machine is gone.
 * Each test builds a TestMachine so used cells and refcounts can be read back, and LogCapture
 * collects the error log so messages can be matched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "LogCapture.h"
#include "TestMachine.h"
#include "vm/VmClass.h"
#include "vm/VmException.h"

namespace {

// Renders a value through its stream operator, the text every printing test compares against.
std::string printed(const VmData& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Builds a float by setting it on a default null value, since VmData(int) makes an integer.
VmData makeFloat(float f)
{
    VmData v;
    v.setFloat(f);
    return v;
}

// A default value has a zero payload and no machine, so it holds no heap reference and needs no
// release.
TEST(VmData, IsEightBytesAndNullByDefault)
{
    VmData v;
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.getInt(), 0);
    EXPECT_EQ(v.getVmID(), 0);
    EXPECT_FALSE(v.holdsReference());
}

TEST(VmData, TypeConstructorGivesAPayloadOfZero)
{
    // The type codes are an enum: they must not be taken for integers.
    for (VmTypeCode code : {VMARRAY, VMSTRING, VMINT, VMCLASS}) {
        const VmData v(code);
        EXPECT_TRUE(v.isa(code)) << code;
        EXPECT_EQ(v.getInt(), 0) << code;
        EXPECT_EQ(v.getVmID(), 0) << code;
        EXPECT_FALSE(v.holdsReference()) << code;
    }
}

// Self-assignment and assigning a copy of the same block must not change the count: 1 after a =
// alias, 2 once b shares the block.
TEST(VmData, SelfAssignmentAndSameReferenceKeepTheBlock)
{
    TestMachine vm;
    VmData a(vm, "abc");
    VmData& alias = a;
    a = alias;
    EXPECT_EQ(vm.refcount(a), 1);
    VmData b(a);
    a = b;
    EXPECT_EQ(vm.refcount(a), 2);
    EXPECT_STREQ(a.c_str(), "abc");
}

// Here a holds the only reference to the array, so the element must be taken before the array is
// released, or the string would be freed with it.
TEST(VmData, AssigningAnElementOfTheOnlyHolderKeepsTheElement)
{
    TestMachine vm;
    VmData a(vm, VMARRAY, 2);
    a[0] = VmData(vm, "kept");
    a[1] = VmData(vm, VMARRAY, 1);
    a = a[0]; // the array loses its last reference while its element is taken
    ASSERT_TRUE(a.isa(VMSTRING));
    EXPECT_STREQ(a.c_str(), "kept");
    EXPECT_EQ(vm.refcount(a), 1);
    // The 2-cell outer array and the 1-cell inner array are both freed; only the string "kept"
    // remains, (4 + 1) / 8 + 1 = 1 cell.
    EXPECT_EQ(vm.used(), 1);
}

TEST(VmData, SetIntReleasesTheArray)
{
    TestMachine vm;
    VmData a(vm, VMARRAY, 4);
    // Becoming an integer releases the 4-cell array, so used drops to 0 and the machine id is
    // cleared.
    a.setInt(5);
    EXPECT_TRUE(a.isa(VMINT));
    EXPECT_EQ(a.getInt(), 5);
    EXPECT_EQ(a.getVmID(), 0);
    EXPECT_EQ(vm.used(), 0);
}

// Valid indexes run from 0 to size - 1; anything else, and any value that is not an array with a
// block (including a typed null array), throws, while size() reports 0 instead.
TEST(VmData, ElementAccessIsChecked)
{
    TestMachine vm;
    VmData a(vm, VMARRAY, 3);
    VmData s(vm, "s");
    VmData nullArray{VmType(VMARRAY)};
    VmData i(3);
    EXPECT_NO_THROW(a[2]);
    EXPECT_THROW(a[3], VmInternalError);
    EXPECT_THROW(a[-1], VmInternalError);
    EXPECT_THROW(s[0], VmInternalError);
    EXPECT_THROW(i[0], VmInternalError);
    EXPECT_THROW(nullArray[0], VmInternalError);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(nullArray.size(), 0);
    EXPECT_EQ(i.size(), 0);
}

TEST(VmData, CharacterAccess)
{
    TestMachine vm;
    VmData s(vm, "123456");
    // Capacity is 8 bytes per cell minus the terminator: "123456" needs 7 bytes, so one cell and a
    // capacity of 7.
    EXPECT_EQ(s.getStringCapacity(), 7);
    EXPECT_EQ(s.getChar(0), '1');
    EXPECT_THROW(s.getChar(7), VmInternalError);
    EXPECT_THROW(s.getChar(-1), VmInternalError);
    // Index 6 overwrites the terminator, yet c_str still ends there because the cell's last byte
    // is zero.
    EXPECT_TRUE(s.setChar(6, 'x'));
    EXPECT_STREQ(s.c_str(), "123456x");
    LogCapture log;
    // A too-large index logs and returns false, while a negative one throws.
    EXPECT_FALSE(s.setChar(7, 'y'));
    EXPECT_TRUE(log.contains("VmData::setChar(7, y): index is too large for string."));
    EXPECT_THROW(s.setChar(-1, 'z'), VmInternalError);
    VmData i(1);
    EXPECT_FALSE(i.setChar(0, 'a')) << "a non-string has no capacity";
}

// Wrong-kind reads log a message; c_str, capacity and the integer cast return a placeholder, zero
// or the raw bits, while getPoolIndex throws.
TEST(VmData, WrongKindAccessesLogAndReturnHarmlessResults)
{
    LogCapture log;
    VmData i(42);
    EXPECT_STREQ(i.c_str(), "Bad String");
    EXPECT_EQ(i.getStringCapacity(), 0);
    // Casting a float to an integer yields its bit pattern, not a converted number.
    EXPECT_EQ(static_cast<int32_t>(makeFloat(1.0f)), std::bit_cast<int32_t>(1.0f));
    EXPECT_THROW(i.getPoolIndex(), VmInternalError);
    const std::string text = log.text();
    EXPECT_NE(text.find("Bad attempt to retrieve a c_str from VmData"), std::string::npos);
    EXPECT_NE(text.find("Bad attempt to getStringCapacity from a nonstring in VmData"),
              std::string::npos);
    EXPECT_NE(text.find("Bad operator cast to integer in VmData"), std::string::npos);
    EXPECT_NE(text.find("Bad attempt to retrieve a poolIndex from VmData"), std::string::npos);
}

TEST(VmData, PoolIndexLoadAndStore)
{
    TestMachine vm;
    VmData a(vm, VMARRAY, 2);
    // ref addresses the second cell of a's block: the block's pool index plus one, tied to this
    // machine by setPoolIndex.
    VmData ref(a.getPoolIndex() + 1);
    ref.setPoolIndex(vm.getID());
    VmData s(vm, "via index");
    s.storeToPoolIndex(ref);
    EXPECT_STREQ(a[1].c_str(), "via index");
    VmData loaded;
    loaded.loadFromPoolIndex(ref);
    EXPECT_EQ(loaded.getInt(), s.getInt());
    // Three holders share the string's block: s, the array cell a[1] and loaded.
    EXPECT_EQ(vm.refcount(s), 3);
    // 16384 is the heap size, one past the last cell, so loading through it throws.
    VmData outside(16384);
    outside.setPoolIndex(vm.getID());
    EXPECT_THROW(loaded.loadFromPoolIndex(outside), VmInternalError);
}

TEST(VmData, HandlersCompareByTargetAndMethod)
{
    TestMachine vm;
    const VmType cls(static_cast<int16_t>(9));
    VmData obj(vm, cls, 0);
    VmData h1(vm, obj, 2);
    VmData h2(vm, obj, 2);
    VmData h3(vm, obj, 3);
    // Separately made handlers get separate blocks, yet compare equal when target and method
    // match.
    EXPECT_NE(h1.getInt(), h2.getInt());
    EXPECT_TRUE(h1 == h2);
    EXPECT_FALSE(h1 == h3);
    // obj itself plus one reference from each of the three handlers.
    EXPECT_EQ(vm.refcount(obj), 4);
    // A handler target must be an object; an integer throws.
    EXPECT_THROW(VmData(vm, VmData(5), 0), VmInternalError);
    EXPECT_FALSE(VmData(1) == makeFloat(0.0f));
    EXPECT_TRUE(VmData(7) == VmData(7));
}

TEST(VmData, ClassRefNeedsAClassID)
{
    // setClassRef keeps the payload as the class id and takes the machine id from its argument; a
    // zero payload is rejected.
    VmData zero(0);
    EXPECT_THROW(zero.setClassRef(1), VmInternalError);
    VmData id(4);
    id.setClassRef(1);
    EXPECT_TRUE(id.isa(VMCLASS));
    EXPECT_EQ(id.getVmID(), 1);
}

class VmDataPrinting : public testing::Test {
protected:
    // Car gets methods in slots 0 and 1 so that a handler for method 1 prints as onHit.
    VmDataPrinting() : mVm("Printer"), mClass(nullptr)
    {
        mClass.setName("Car");
        mClass.getMethods().add(0, "init", VmMethod());
        mClass.getMethods().add(1, "onHit", VmMethod());
    }

    // An instance of Car is typed by the class's own id.
    VmType classType() const { return VmType(mClass.getID()); }

    TestMachine mVm;
    VmClass mClass;
};

TEST_F(VmDataPrinting, EveryKind)
{
    VmData obj(mVm, classType(), 1);
    VmData str(mVm, "hi");
    VmData arr(mVm, VMARRAY, 1);
    VmData handler(mVm, obj, 1);
    const std::string id = std::to_string(mVm.getID());
    const std::string cls = std::to_string(mClass.getID());
    const std::string objText = "Object: VM=Printer(" + id + ") Class=Car(" + cls +
                                ") Ref=" + std::to_string(obj.getInt());
    VmData poolIndex(77);
    poolIndex.setPoolIndex(mVm.getID());
    VmData classRef(12);
    classRef.setClassRef(0);

    struct Case {
        const VmData* value;
        std::string expected;
    };
    const VmData nullValue;
    const VmData integer(-12);
    const VmData decimal = makeFloat(1.5f);
    // The handler's text embeds the full text of its target object and the method name found in
    // Car.
    const Case cases[] = {
        {&nullValue, "NULL object"},
        {&integer, "-12"},
        {&decimal, "1.5f"},
        {&arr, "ArrayRef:" + std::to_string(arr.getInt())},
        {&str, "String: " + std::to_string(str.getInt()) + " = 'hi'"},
        {&handler, "Handler: (" + objText + ").onHit(1)"},
        {&poolIndex, "PoolNdx: 77"},
        {&classRef, "ClsRef: 12"},
        {&obj, objText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(*c.value), c.expected);
}

TEST_F(VmDataPrinting, UnknownKindsAreLogged)
{
    LogCapture log;
    VmData odd(5);
    odd.setPoolIndex(0);
    VmData boolean{VmType(VMBOOL)};
    // VMBOOL has no printing case, so the raw type code and payload are printed and the unknown
    // type is logged.
    EXPECT_EQ(printed(boolean), "UNK (t=-8, v=0)");
    EXPECT_TRUE(log.contains("operator<<(ostream, VmData): Unknown VmData type encountered: -8"));
}

TEST_F(VmDataPrinting, ObjectOfADestroyedMachineIsDead)
{
    auto other = std::make_unique<TestMachine>("Gone");
    const VmID goneID = other->getID();
    VmData obj(*other, classType(), 0);
    VmData str(*other, "lost");
    // Once the machine is gone, printing keeps its id and the class but marks the machine DEAD and
    // cannot read the string.
    other.reset();
    EXPECT_EQ(printed(obj), "Object: VM=" + std::to_string(goneID) + "(DEAD) Class=Car(" +
                                std::to_string(mClass.getID()) + ") Ref=" +
                                std::to_string(obj.getInt()));
    EXPECT_EQ(printed(str), "String: " + std::to_string(str.getInt()) + " = '(DEAD)'");
}

TEST_F(VmDataPrinting, ClassLookups)
{
    VmData obj(mVm, classType(), 0);
    EXPECT_EQ(obj.getClass(), &mClass);
    EXPECT_EQ(obj.getClassName(), "Car");
    EXPECT_EQ(VmData(1).getClass(), nullptr);
    LogCapture log;
    // The error-log filter is changed around the two lookups; both failure messages still reach
    // the capture.
    ErrorLog::setFilter("ew");
    VmData arr(mVm, VMARRAY, 0);
    EXPECT_EQ(arr.getClass(), nullptr);
    ErrorLog::setFilter("e");
    // An array's type is not a class id, so getClass gives null and getClassName an empty string,
    // each logging the failed check.
    EXPECT_EQ(arr.getClassName(), "");
    EXPECT_TRUE(log.contains("VmType::getClassID: mTypeID is not a valid class id (-3)."));
    EXPECT_TRUE(log.contains("VmCodeManager::checkClass(-3) failed"));
}

TEST(VmTypePrinting, NamesAndSourceNames)
{
    const auto typeText = [](VmTypeDescriptor type) {
        std::ostringstream out;
        printVmType(out, type);
        return out.str();
    };
    const auto codeText = [](int16_t code) {
        std::ostringstream out;
        printVmTypeCode(out, code);
        return out.str();
    };
    // Descriptors print as source-style names; unknown codes and class ids fall back to bracketed
    // text rather than failing.
    EXPECT_EQ(typeText({VMARRAY, VMINT}), "array of integer");
    EXPECT_EQ(typeText({VMUNKNOWN, 0}), "SUB");
    EXPECT_EQ(typeText({VMBOOL, 0}), "boolean");
    EXPECT_EQ(typeText({VMARRAY, 4}), "array of <<unknown type value 4>>");
    EXPECT_EQ(typeText({30000, 0}), "<<unknown class ID 30000>>");
    EXPECT_EQ(codeText(VMPOOLINDEX), "VMPOOLINDEX");
    EXPECT_EQ(codeText(VMUNKNOWN), "VMUNKNOWN");
    EXPECT_EQ(codeText(-9), "<<Unknown type -9>>");
    EXPECT_EQ(vmTypeSourceName(VMPOOLINDEX), "reference");
    EXPECT_EQ(vmTypeSourceName(-20), "<<unknown type value -20>>");
}

// Values that outlive their machine.
TEST(VmDataDeadMachine, ValuesBecomeInert)
{
    auto vm = std::make_unique<TestMachine>();
    VmData arr(*vm, VMARRAY, 2);
    arr[0] = VmData(*vm, "inner");
    VmData copy(arr);
    vm.reset();
    // Values into a freed heap become inert: the machine lookup fails, copies keep the payload,
    // size is 0, indexing throws, and reassigning must not touch the gone heap.
    EXPECT_EQ(arr.findVM(), nullptr);
    EXPECT_THROW(arr.getVM(), VmInternalError);
    VmData third(arr); // copied inert
    EXPECT_EQ(third.getInt(), arr.getInt());
    EXPECT_EQ(arr.size(), 0);
    EXPECT_THROW(arr[0], VmInternalError);
    EXPECT_EQ(copy.getStringCapacity(), 0);
    copy.setInt(1);
    arr = VmData();
}

TEST(VmDataDeadMachine, IDIsHeldBackWhileItsValuesLive)
{
    auto vm = std::make_unique<TestMachine>();
    const VmID deadID = vm->getID();
    auto stale = std::make_unique<VmData>(*vm, VMARRAY, 1);
    (*stale)[0] = VmData(*vm, "x"); // inside the heap: not an outside reference
    vm.reset();
    // Only values outside the heap count, so the one stale holder keeps the dead id reserved.
    EXPECT_EQ(VmMachine::inertCount(deadID), 1);
    {
        VmData copy(*stale);
        EXPECT_EQ(VmMachine::inertCount(deadID), 2);
    }
    EXPECT_EQ(VmMachine::inertCount(deadID), 1);
    stale.reset();
    // At zero no value names the dead id any more.
    EXPECT_EQ(VmMachine::inertCount(deadID), 0);
}

TEST(VmDataDeadMachine, ReferencesIntoOtherMachinesAreGivenBack)
{
    TestMachine keeper;
    auto vm = std::make_unique<TestMachine>();
    VmData kept(keeper, "kept");
    VmData arr(*vm, VMARRAY, 1);
    arr[0] = kept;
    EXPECT_EQ(keeper.refcount(kept), 2);
    arr = VmData();
    VmData arr2(*vm, VMARRAY, 1);
    arr2[0] = kept;
    // arr's reference to kept was given back when arr was released, before arr2 took one, so the
    // count stays 2.
    EXPECT_EQ(keeper.refcount(kept), 2);
    VmData survivor(arr2);
    arr2 = VmData();
    vm.reset(); // the machine's heap goes while its block still holds kept
    // survivor still names arr2's block, but the heap's teardown returns the reference that block
    // held into keeper.
    EXPECT_EQ(keeper.refcount(kept), 1);
}

} // namespace
