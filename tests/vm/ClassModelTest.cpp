/*
 * Covers the virtual machine's class model. NameTable is a table of name/value pairs indexed from
 * 0. VmClass registers itself with VmClassRegistry under a fresh ID and holds fields, methods, a
 * parent ID, and methods pending commit. VmMethod has a printed form and a signature comparison.
 * Errors are checked both as exception types and as lines that LogCapture takes from the error
 * log.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "LogCapture.h"
#include "vm/NameTable.h"
#include "vm/VmClass.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmCode.h"

namespace {

TEST(NameTable, AddBeyondTheEndFillsWithDefaults)
{
    NameTable<VmField> table;
    // Adding at index 7 to an empty table grows it to 8 entries. Indices 0 to 6 get an empty name
    // and a default value, which for VmField is type VMUNKNOWN and public.
    table.add(7, "speed", VmField(VMFLOAT, 0));
    ASSERT_EQ(table.Count(), 8);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(table.entry(i).first, "");
        EXPECT_EQ(table[i].getType(), VMUNKNOWN);
        EXPECT_TRUE(table[i].isPublic());
    }
    EXPECT_EQ(table.find("speed"), 7);
    EXPECT_EQ(table[7].getType(), VMFLOAT);
}

TEST(NameTable, AddAtAnExistingIndexReplacesNameAndValue)
{
    NameTable<VmClassID> table;
    table.add(0, "Old", 3);
    table.add(1, "Dup", 4);
    table.add(2, "Dup", 5);
    // Adding again at index 0 renames the entry as well as replacing its value, so "Old" is no
    // longer found.
    table.add(0, "New", 6);
    EXPECT_EQ(table.find("Old"), -1);
    EXPECT_EQ(table.get("New"), 6);
    EXPECT_EQ(table.find("Dup"), 1) << "the first match wins";
    EXPECT_EQ(table.find("dup"), -1) << "names compare case-sensitively";
    EXPECT_EQ(table.Count(), 3);
}

TEST(NameTable, UnvalidatedLookupGivesTheSharedDefault)
{
    NameTable<VmClassID> names;
    names.add(0, "A", 1);
    // entry() does not validate: an index below 0 or past the end returns one shared default
    // entry, the same object in both cases, whose VmClassID value is -1.
    EXPECT_EQ(names.entry(-1).second, -1);
    EXPECT_EQ(names.entry(1).second, -1);
    EXPECT_EQ(&names.entry(-1), &names.entry(5));
    NameTable<VmMethod> methods;
    EXPECT_EQ(methods.entry(0).first, "");
}

TEST(NameTable, BadIndexAndMissingNameThrow)
{
    NameTable<VmField> table;
    table.add(0, "a", VmField());
    LogCapture log;
    // Each failure logs a line before throwing; with one entry the log gives the range as 0 .. 1,
    // and index 1 is already out of it.
    EXPECT_THROW(table.validIndex(1), nametableIndexRange);
    EXPECT_THROW(table[-1], nametableIndexRange);
    EXPECT_THROW(table.add(-1, "x", VmField()), nametableIndexRange);
    EXPECT_THROW(table.get("b"), nametableKeyNotFound);
    EXPECT_TRUE(log.contains("NameTable::validIndex(1) out of range 0 .. 1."));
    EXPECT_TRUE(log.contains("NameTable cannot find entry 'b'."));
    // The index error is also a VmException, so a handler for VmException in a running machine
    // catches it.
    EXPECT_THROW(table.validIndex(1), VmException) << "a running machine catches it";
}

TEST(VmClass, IDsAreRegisteredAndCopiesTakeANewOne)
{
    // No code object is needed here; the class's ID, at least 1, is registered on construction,
    // and findClass returns the class.
    auto cls = std::make_unique<VmClass>(nullptr);
    cls->setName("Tank");
    const VmClassID id = cls->getID();
    EXPECT_GE(id, 1);
    EXPECT_EQ(VmClassRegistry::findClass(id), cls.get());
    cls->setDestroyMethod(2);
    cls->addPendingMethod(0, false, VmMethod());
    cls->setMethodIDRange(0, 3);
    {
        // The copy keeps the name and the destroy method but takes a new registered ID, starts
        // with no pending methods, and has a method ID range of (0, 0).
        VmClass copy(*cls);
        EXPECT_NE(copy.getID(), id);
        EXPECT_EQ(copy.getName(), "Tank");
        EXPECT_EQ(copy.getDestroyMethod(), 2);
        EXPECT_EQ(copy.pendingBegin(), copy.pendingEnd());
        EXPECT_EQ(copy.getMethodIDRange(), (std::pair<int32_t, int32_t>(0, 0)));
        EXPECT_EQ(VmClassRegistry::findClass(copy.getID()), &copy);
    }
    // Destroying the class drops it from the registry; checkClass then returns null and logs a
    // failure naming the ID.
    cls.reset();
    LogCapture log;
    EXPECT_EQ(VmClassRegistry::checkClass(id), nullptr);
    EXPECT_TRUE(log.contains("VmCodeManager::checkClass(" + std::to_string(id) + ") failed"));
}

TEST(VmClass, FieldTypesReportBooleansAsIntegers)
{
    VmClass cls(nullptr);
    cls.addField(0, "flag", VmField(VMBOOL, 0));
    cls.addField(1, "list", VmField(VMARRAY, VMSTRING));
    VmField& added = cls.addField(2, "name", VmField(VMSTRING, 0));
    EXPECT_EQ(&added, &cls.getField(2));
    // A VMBOOL field reports VMINT, and an array field reports VMARRAY whatever its element type.
    EXPECT_EQ(cls.getFieldType(0), VMINT);
    EXPECT_EQ(cls.getFieldType(1), VMARRAY);
    EXPECT_EQ(cls.getFieldType(2), VMSTRING);
    EXPECT_EQ(cls.getFieldCount(), 3);
    // getFieldType checks the index and throws, while fieldEntry returns the shared default entry
    // with type VMUNKNOWN.
    EXPECT_THROW(cls.getFieldType(3), nametableIndexRange);
    EXPECT_EQ(cls.fieldEntry(3).second.getType(), VMUNKNOWN);
}

TEST(VmClass, ParentsAndSubclasses)
{
    VmClass base(nullptr);
    VmClass derived(nullptr);
    derived.setParent(base.getID());
    EXPECT_EQ(derived.getParent(), &base);
    EXPECT_EQ(base.getParent(), nullptr);
    // A class counts as a subclass of itself and of its parent, but not of its child, and no class
    // is a subclass of -1; setParent with -1 throws VmInternalError.
    EXPECT_TRUE(derived.isSubclassOf(derived.getID()));
    EXPECT_TRUE(derived.isSubclassOf(base.getID()));
    EXPECT_FALSE(base.isSubclassOf(derived.getID()));
    EXPECT_FALSE(derived.isSubclassOf(-1));
    EXPECT_THROW(derived.setParent(-1), VmInternalError);
}

TEST(VmClass, MethodTableAndPendingMethods)
{
    RCPtr<VmCode> code(new VmCode("classes/Tank.vmf"));
    VmClass cls(code.get());
    VmMethod& pending = cls.addPendingMethod(1, false, VmMethod(CodeAddress{code, 0x40}));
    pending.setName("fire");
    cls.addPendingMethod(0, false, VmMethod()).setName("destroy");
    // commitPendingMethod moves the pending method into the method table at its ID and returns the
    // iterator to the next pending entry, so the loop must not advance the iterator itself.
    for (auto it = cls.pendingBegin(); it != cls.pendingEnd();)
        it = cls.commitPendingMethod(it->id, it);
    EXPECT_EQ(cls.pendingBegin(), cls.pendingEnd());
    EXPECT_EQ(cls.findMethod("fire"), 1);
    EXPECT_EQ(cls.getMethodName(0), "destroy");
    EXPECT_EQ(cls.getMethodOffset(1).offset, 0x40);
    EXPECT_EQ(cls.getMethodOffset(1).code.get(), code.get());
    // Index 2 was never committed. getMethodOffset reports this as VmInternalError, while
    // getMethod checks the index through the name table and throws nametableIndexRange.
    EXPECT_THROW(cls.getMethodOffset(2), VmInternalError);
    EXPECT_THROW(cls.getMethod(-1), nametableIndexRange);
}

TEST(VmClass, MethodTableDumpUnderClassO)
{
    VmClass cls(nullptr);
    cls.setName("Dumped");
    VmMethod go;
    go.setName("go");
    cls.getMethods().add(0, "go", go);
    LogCapture log;
    // With the O letter in the log filter, getMethodOffset dumps the whole method table. The
    // filter is shared, so it is set back to "e" right after the call.
    ErrorLog::setFilter("eO");
    cls.getMethodOffset(0);
    ErrorLog::setFilter("e");
    EXPECT_TRUE(log.contains("VmClass(Dumped)::getMethodOffset(0): dump of method table:"));
    EXPECT_TRUE(log.contains("mMethodList[0]: SUB go(): offset 0 in "));
}

TEST(VmMethod, PrintedForms)
{
    RCPtr<VmCode> code(new VmCode("classes/Tank.vmf"));
    VmMethod sub(CodeAddress{code, 0x1f});
    // A method that was never named prints as "Unnamed".
    EXPECT_EQ(sub.getName(), "Unnamed");
    sub.setName("go");
    VmMethod function;
    function.setName("aim");
    function.setReturnType(VMFLOAT, 0);
    function.addField(0, "angles", VmField(VMARRAY, VMFLOAT));
    function.addField(1, "count", VmField(VMINT, 0));
    std::ostringstream a;
    std::ostringstream b;
    a << sub;
    b << function;
    EXPECT_EQ(a.str(), "SUB go(): offset 1f in classes/Tank.vmf");
    // The offset prints in hex, so 0x1f shows as "1f", followed by the code file. Without a return
    // type the method prints as a SUB; with one it prints as a typed function whose parameter
    // types come from its fields. A default method has offset 0 and an empty file name.
    EXPECT_EQ(b.str(), "float function aim(array of float, integer): offset 0 in ");
    EXPECT_EQ(function.param_count(), 2);
}

TEST(VmMethod, Signatures)
{
    const auto method = [](const char* name, int16_t ret, std::vector<VmTypeDescriptor> params) {
        VmMethod m;
        m.setName(name);
        m.setReturnType(ret, 0);
        for (const VmTypeDescriptor& p : params)
            m.addField(0, "p", VmField(p));
        return m;
    };
    const VmMethod base = method("f", VMINT, {{VMARRAY, VMINT}, {5, 1}});
    EXPECT_TRUE(base.sameSignature(method("f", VMINT, {{VMARRAY, VMINT}, {5, 2}})))
        << "object parameters compare by class ID only";
    // Changing the return type, an array's element type, the parameter list or the name each makes
    // the signatures differ.
    EXPECT_FALSE(base.sameSignature(method("f", VMFLOAT, {{VMARRAY, VMINT}, {5, 1}})));
    EXPECT_FALSE(base.sameSignature(method("f", VMINT, {{VMARRAY, VMFLOAT}, {5, 1}})));
    EXPECT_FALSE(base.sameSignature(method("f", VMINT, {{VMARRAY, VMINT}})));
    EXPECT_FALSE(base.sameSignature(method("g", VMINT, {{VMARRAY, VMINT}, {5, 1}})));
}

} // namespace
