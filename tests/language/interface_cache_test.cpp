/*
 * Tests the interface cache, which writes classes to .vmf files and reads their public interfaces
 * back into a later compilation's symbols. Compilation resets the global TypeList and CodeStream
 * state, builds classes, fields and methods by hand, and writes a class file under the test
 * program directory. Each read-back happens in a new Compilation, so no symbol from the writer is
 * reused. The cases check that private members are dropped, that member IDs continue after a base
 * class read from another file, that the VM class manager loads the same file, that broken,
 * truncated or mutually referring files fail, and that the cache's search path is restored after
 * every read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "language/CodeStream.h"
#include "language/OpLabel.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/VMFCache.h"
#include "vm/VmClassRegistry.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

// One compilation's symbols: a fresh type list, a class table over an interface cache.
class Compilation {
public:
    // The type list and code stream state are global, so both are reset before this compilation
    // builds anything; the class table is created over this object's cache.
    Compilation()
    {
        TypeList::instance().reset();
        resetCodeStreamState();
        mClasses = std::make_unique<ClassSymbolTable>(&mCache);
    }
    // The class table is dropped before the type list is reset, so the next Compilation also
    // starts from an empty list.
    ~Compilation()
    {
        mClasses.reset();
        TypeList::instance().reset();
    }

    // Creates a public, visited class whose member table chains to the base's, and registers its
    // user type under the base type. For a derived class, member numbering continues after the
    // base's and the base is flagged as used as a base. The class table takes ownership, and the
    // raw pointer stays valid while this Compilation lives.
    ClassSymbol* define(const std::string& name, ClassSymbol* base = nullptr)
    {
        auto owned = std::make_unique<ClassSymbol>(name, base != nullptr ? base->getMembers() : nullptr);
        ClassSymbol* cls = owned.get();
        cls->setType(TypeList::instance().getUserType(name, base != nullptr ? base->getType() : nullptr, cls));
        cls->setPublic(true);
        cls->setVisited(true);
        if (base != nullptr) {
            // Continuing the numbering is why Tank's armor gets ID 2 in the round-trip test, after
            // Vehicle's members.
            cls->getMembers()->continueNumberingFrom(*base->getMembers());
            base->setUsedAsBase(true);
        }
        mClasses->adopt(std::move(owned));
        return cls;
    }
    // T is the symbol class stored, so ArraySymbol can be passed for an array field; every field
    // gets the VarID token and cls as owner.
    template <class T = VarSymbol>
    T* field(ClassSymbol& cls, const std::string& name, TypeInfo* type, bool isPublic = true)
    {
        auto* symbol = cls.getMembers()->adopt(std::make_unique<T>(name, type, SymbolToken::VarID));
        symbol->setOwner(&cls);
        symbol->setPublic(isPublic);
        return symbol;
    }
    // Parameters go into a child scope of the class members, and that scope is owned by the
    // procedure. A null result makes a SubID, otherwise a FuncID. A method label and a RETURN are
    // emitted, so each method has code in the class file.
    UserProcSymbol* method(ClassSymbol& cls, const std::string& name, TypeInfo* result,
                           std::initializer_list<std::pair<const char*, TypeInfo*>> parameters, bool isPublic = true)
    {
        GeneralSymbolTable* scope = cls.getMembers()->makeChildScope();
        for (const auto& [parameterName, type] : parameters)
            scope->adopt(std::make_unique<VarSymbol>(parameterName, type, SymbolToken::ParmID));
        auto* proc = cls.getMembers()->adopt(std::make_unique<UserProcSymbol>(
            name, result, result != nullptr ? SymbolToken::FuncID : SymbolToken::SubID, scope));
        proc->setOwner(&cls);
        proc->setPublic(isPublic);
        scope->setOwner(proc);
        mCode.emit(std::make_unique<MethodLabel>(*proc));
        mCode.emit(opcodes::RETURN->make());
        return proc;
    }
    // Members are renumbered just before writing, so every member added so far has its ID. Parent
    // folders are created because the game path may name one that does not exist yet.
    bool write(ClassSymbol& cls, const std::string& gamePath)
    {
        const std::string path = vmtest::programDirectory() + "/" + gamePath;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        cls.getMembers()->renumberMembers();
        return mCode.writeVMFFile(path, cls, *mClasses, mCache.getSearchPath());
    }

    ClassSymbolTable& classes() { return *mClasses; }
    VMFCache& cache() { return mCache; }
    CodeStream& code() { return mCode; }

private:
    VMFCache mCache;
    std::unique_ptr<ClassSymbolTable> mClasses;
    CodeStream mCode;
};

// The false argument keeps the lookup to the class's own members; the round-trip test passes true
// to reach speed in the base class.
Symbol* member(ClassSymbol& cls, const std::string& name)
{
    return cls.getMembers()->lookup(name, false);
}

class InterfaceCacheTest : public vmtest::LoadingTest {
protected:
    void TearDown() override
    {
        // Removes every file any test here writes, so a later test cannot load a leftover class.
        for (const char* path : {"Include/Vehicle.vmf", "Vehicles/Tank.vmf", "Include/Broken.vmf", "Include/A.vmf",
                                 "Include/B.vmf", "Include/User.vmf", "Other/Dep.vmf"})
            vmtest::removeGameFile(path);
        vmtest::LoadingTest::TearDown();
    }

    // Vehicle: public speed and drive(power), private secret and hide(x).
    void writeVehicle()
    {
        Compilation c;
        ClassSymbol* vehicle = c.define("Vehicle");
        c.field(*vehicle, "secret", TypeList::stringType(), false);
        c.field(*vehicle, "speed", TypeList::integerType());
        c.method(*vehicle, "hide", nullptr, {{"x", TypeList::integerType()}}, false);
        c.method(*vehicle, "drive", TypeList::floatType(), {{"power", TypeList::floatType()}});
        ASSERT_TRUE(c.write(*vehicle, "Include/Vehicle.vmf"));
    }

    // Tank extends Vehicle: armor, ammo() as Float, fire(target As Vehicle) As Integer; its
    // code reads the inherited speed and calls drive.
    void writeTank()
    {
        Compilation c;
        // Vehicle is read from its file, so Tank's base here is the loaded interface, not the
        // symbols that wrote Vehicle.
        ClassSymbol* vehicle = c.classes().loadInterface("Vehicle");
        ASSERT_NE(vehicle, nullptr);
        ClassSymbol* tank = c.define("Tank", vehicle);
        vehicle->setVisited(true); // as the interface check marks the base class
        c.field(*tank, "armor", TypeList::integerType());
        c.field<ArraySymbol>(*tank, "ammo", TypeList::floatType());
        UserProcSymbol* fire = c.method(*tank, "fire", TypeList::integerType(), {{"target", vehicle->getType()}});
        (void)fire;
        Symbol* speed = member(*vehicle, "speed");
        Symbol* drive = member(*vehicle, "drive");
        speed->setReferenced(true);
        drive->setReferenced(true);
        c.code().emit(opcodes::GETFRAME->make());
        c.code().emit(opcodes::GETIFIELD->make(speed));
        c.code().emit(opcodes::POP->make());
        c.code().emit(opcodes::RETURN->make());
        ASSERT_TRUE(c.write(*tank, "Vehicles/Tank.vmf"));
    }
};

TEST_F(InterfaceCacheTest, PublicInterfaceReadBack)
{
    writeVehicle();
    Compilation c;
    ClassSymbol* vehicle = c.classes().loadInterface("Vehicle");
    ASSERT_NE(vehicle, nullptr);
    // A loaded interface is public but not defined in this compilation.
    EXPECT_TRUE(vehicle->isPublic()) << "looked up by its own name";
    EXPECT_FALSE(vehicle->isDefined());
    EXPECT_EQ(member(*vehicle, "secret"), nullptr);
    EXPECT_EQ(member(*vehicle, "hide"), nullptr);
    Symbol* speed = member(*vehicle, "speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getType(), TypeList::integerType());
    EXPECT_EQ(speed->getToken(), SymbolToken::VarID);
    EXPECT_EQ(speed->getMemberID(), 0) << "public members are numbered first";
    EXPECT_EQ(speed->getOwner(), vehicle);
    auto* drive = dynamic_cast<UserProcSymbol*>(member(*vehicle, "drive"));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getToken(), SymbolToken::FuncID);
    EXPECT_EQ(drive->getType(), TypeList::floatType());
    ASSERT_EQ(drive->getParameters().size(), 1u);
    EXPECT_EQ(drive->getParameters()[0]->getName(), "power");
    EXPECT_EQ(drive->getParameters()[0]->getToken(), SymbolToken::ParmID);
    const MemberIDPool& pool = vehicle->getMembers()->getPool();
    // getNext gives 2 for both 0 and 1, after the two public members that were read back.
    EXPECT_EQ(pool.getNext(0), 2);
    EXPECT_EQ(pool.getNext(1), 2);
    EXPECT_EQ(c.classes().loadInterface("Vehicle"), vehicle) << "read once per compilation";
}

TEST_F(InterfaceCacheTest, RoundTripWithABaseClassInAnotherFile)
{
    writeVehicle();
    writeTank();

    Compilation c;
    ClassSymbol* tank = c.classes().loadInterface("Tank");
    ASSERT_NE(tank, nullptr);
    // The base class is reached through getOwner; reading Tank's file brought Vehicle in with it.
    ClassSymbol* vehicle = tank->getOwner();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->getName(), "Vehicle");
    EXPECT_EQ(member(*tank, "armor")->getMemberID(), 2) << "after the base class's fields";
    auto* ammo = dynamic_cast<ArraySymbol*>(member(*tank, "ammo"));
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->getElementType(), TypeList::floatType());
    auto* fire = dynamic_cast<UserProcSymbol*>(member(*tank, "fire"));
    ASSERT_NE(fire, nullptr);
    // fire also has ID 2, so within Tank methods are numbered apart from fields.
    EXPECT_EQ(fire->getMemberID(), 2);
    ASSERT_EQ(fire->getParameters().size(), 1u);
    EXPECT_EQ(fire->getParameters()[0]->getType(), vehicle->getType());
    // A lookup that includes base classes finds the very symbol held by the loaded Vehicle.
    EXPECT_EQ(tank->getMembers()->lookup("speed", true), member(*vehicle, "speed"));

    // The machine's class manager loads the same file.
    VmClassID id = -1;
    ASSERT_EQ(load("Tank", id), VmCodeManager::LOAD_OK);
    forget("Vehicle");
}

TEST_F(InterfaceCacheTest, MissingAndBrokenFilesAreUndefinedClasses)
{
    Compilation c;
    // A class with no file gives null rather than an error.
    EXPECT_EQ(c.classes().loadInterface("Nowhere"), nullptr);

    // A field ID outside the class's stated range.
    vmtest::ClassFileBuilder broken;
    broken.searchPath("Include/")
        .defineClass(1, "Broken", 0, {0, 1}, {0, 0}, vmtest::ClassFileBuilder::CLASS_INTERFACE)
        .field(5, "f", {-1, 0});
    vmtest::writeClassFile("Include/Broken.vmf", broken);
    EXPECT_EQ(c.classes().loadInterface("Broken"), nullptr);

    // A field of a class ID the file does not hold.
    vmtest::ClassFileBuilder unknownType;
    unknownType.searchPath("Include/")
        .defineClass(1, "Broken", 0, {0, 1}, {0, 0}, vmtest::ClassFileBuilder::CLASS_INTERFACE)
        .field(0, "f", {7, 0});
    vmtest::writeClassFile("Include/Broken.vmf", unknownType);
    EXPECT_EQ(c.classes().loadInterface("Broken"), nullptr);

    // A base class ID that no earlier record defines.
    vmtest::ClassFileBuilder noBase;
    noBase.searchPath("Include/").defineClass(1, "Broken", 3, {0, 0}, {0, 0},
                                              vmtest::ClassFileBuilder::CLASS_INTERFACE);
    vmtest::writeClassFile("Include/Broken.vmf", noBase);
    EXPECT_EQ(c.classes().loadInterface("Broken"), nullptr);
    // The expected value is the cache's default path; each broken file had set Include/ as its
    // own.
    EXPECT_EQ(c.cache().getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/")
        << "restored after each read";
}

TEST_F(InterfaceCacheTest, EveryTruncationOfAClassFileFailsCleanly)
{
    std::string bytes;
    {
        Compilation c;
        ClassSymbol* vehicle = c.define("Vehicle");
        c.field(*vehicle, "speed", TypeList::integerType());
        c.method(*vehicle, "drive", TypeList::floatType(), {{"power", TypeList::floatType()}});
        std::ostringstream out;
        ASSERT_TRUE(c.code().writeVMF(out, *vehicle, c.classes(), "Include/"));
        bytes = out.str();
    }
    // The log filter is emptied for the truncation loop and set back afterwards, since most cuts
    // are expected to fail.
    ErrorLog::setFilter("");
    int read = 0;
    // Every prefix length is tried, from the empty stream up to and including the complete file.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        Compilation c;
        std::istringstream stream(bytes.substr(0, length));
        RCPtr<VMFClass> cls;
        try {
            cls = c.cache().lookupClass("Vehicle", stream, "Vehicle.vmf", c.classes());
        } catch (const nametableKeyNotFound&) {
            // Cut before the class's record: the file holds no class of that name.
            continue;
        }
        // A null result is an accepted clean failure; a non-null one must also turn into a symbol.
        if (cls) {
            ++read;
            EXPECT_NE(cls->makeSymbol(TypeList::instance(), c.classes()), nullptr);
        }
    }
    ErrorLog::setFilter("e");
    // Cuts inside the code and patch chunks still leave a whole interface.
    EXPECT_GT(read, 0);
}

TEST_F(InterfaceCacheTest, AFilesSearchPathFindsTheClassesItRefersTo)
{
    const uint8_t interface = vmtest::ClassFileBuilder::CLASS_INTERFACE;
    vmtest::ClassFileBuilder dep;
    dep.searchPath("Other/").defineClass(1, "Dep", 0, {0, 1}, {0, 0}, interface).field(0, "d", {-1, 0});
    vmtest::writeClassFile("Other/Dep.vmf", dep);
    // User was compiled with Other/ on its search path; Other/ is not on the cache's.
    vmtest::ClassFileBuilder user;
    // Dep is listed as class 1, defined in another file, and User's field refers to it by that ID.
    user.searchPath("Other/").externalClass(1, "Dep", interface).defineClass(2, "User", 0, {0, 1}, {0, 0}, interface);
    user.field(0, "dep", {1, 0});
    vmtest::writeClassFile("Include/User.vmf", user);

    Compilation c;
    // Finding Dep relies on User's own search path, Other/, which is not on the cache's path.
    ClassSymbol* cls = c.classes().loadInterface("User");
    ASSERT_NE(cls, nullptr);
    Symbol* field = member(*cls, "dep");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getType(), nullptr);
    EXPECT_EQ(field->getType()->getName(), "Dep");
    EXPECT_EQ(c.cache().getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
    // Dep was cached under its own name, so a later loadInterface returns the symbol findClass
    // already holds.
    EXPECT_EQ(c.classes().loadInterface("Dep"), c.classes().findClass("Dep")) << "read once, under its own name";
}

TEST_F(InterfaceCacheTest, InterfacesThatReferToEachOtherEndWithoutRecursion)
{
    const uint8_t interface = vmtest::ClassFileBuilder::CLASS_INTERFACE;
    // Each file lists the other class (defined elsewhere) before its own.
    vmtest::ClassFileBuilder a;
    a.searchPath("Include/").externalClass(1, "B", interface).defineClass(2, "A", 0, {0, 1}, {0, 0}, interface);
    a.field(0, "b", {1, 0});
    vmtest::ClassFileBuilder b;
    b.searchPath("Include/").externalClass(1, "A", interface).defineClass(2, "B", 0, {0, 1}, {0, 0}, interface);
    b.field(0, "a", {1, 0});
    vmtest::writeClassFile("Include/A.vmf", a);
    vmtest::writeClassFile("Include/B.vmf", b);

    Compilation c;
    // A and B each need the other before their own record is read, so reading A ends with
    // nametableKeyNotFound instead of recursing.
    EXPECT_THROW(c.cache().lookupClass("A", c.classes()), nametableKeyNotFound);
    EXPECT_EQ(c.cache().getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
    // No half-read entry stays behind: a second request reads again and ends the same way.
    EXPECT_THROW(c.cache().lookupClass("B", c.classes()), nametableKeyNotFound);
}

} // namespace
