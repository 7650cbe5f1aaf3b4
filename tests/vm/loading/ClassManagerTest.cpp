#include <gtest/gtest.h>

#include "LoadingTestSupport.h"

namespace vmtest {
namespace {

ClassFileBuilder plainClass(const std::string& name)
{
    ClassFileBuilder file;
    file.defineClass(1, name, 0, {0, 0}, {0, 1}).method(0, "run", 0).code({0xAF});
    return file;
}

class ClassManagerTest : public LoadingTest {};

TEST_F(ClassManagerTest, SearchPathText)
{
    EXPECT_EQ(manager().getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
    manager().setSearchPath("a;;b\\;c/");
    EXPECT_EQ(manager().getSearchPath(), "a/;b\\;c/");
}

TEST_F(ClassManagerTest, ResultCodesAndErrorEntries)
{
    // Not found anywhere: 1, and no entry, so a later load looks again.
    LogCapture log;
    EXPECT_EQ(load("Later"), VmCodeManager::LOAD_NOT_FOUND);
    EXPECT_TRUE(log.contains("VmCodeManager::loadClass(Later) couldn't find VMF file\n"));
    EXPECT_FALSE(manager().hasEntry("Later"));
    writeClassFile("Components/Logical/Later.vmf", plainClass("Later"));
    VmClassID id = -1;
    EXPECT_EQ(load("Later", id), VmCodeManager::LOAD_OK);
    EXPECT_EQ(manager().checkClass(id)->getName(), "Later");

    // A broken file: 3, and 3 from the error entry without reading the file, until erased.
    ClassFileBuilder broken = plainClass("Broken");
    broken.chunks()[0].fields.pop_back(); // the class chunk loses its name
    writeClassFile("Scenarios/Broken.vmf", broken);
    EXPECT_EQ(load("Broken"), VmCodeManager::LOAD_FAILED);
    EXPECT_TRUE(log.contains("ClassReader::readData(Scenarios/Broken.vmf) couldn't read data from chunk type CL\n"));
    EXPECT_TRUE(log.contains("VmCodeManager::loadClass(Broken, Scenarios/Broken.vmf) couldn't load\n"));
    writeClassFile("Scenarios/Broken.vmf", plainClass("Broken"));
    EXPECT_EQ(load("Broken"), VmCodeManager::LOAD_FAILED);
    EXPECT_TRUE(log.contains("VmCodeManager::findClass(Broken, ) found error entry\n"));
    manager().erase("Broken");
    EXPECT_EQ(load("Broken"), VmCodeManager::LOAD_OK);

    // A file that loads but does not define the class it is named after.
    writeClassFile("Include/Misnamed.vmf", plainClass("Other"));
    EXPECT_EQ(load("Misnamed"), VmCodeManager::LOAD_FAILED);
    EXPECT_TRUE(log.contains(
        "VmCodeManager::loadClass(Misnamed, Include/Misnamed.vmf) couldn't find definition for class Misnamed\n"));

    manager().erase("NeverLoaded");
    EXPECT_TRUE(log.contains("VmCodeManager::erase(NeverLoaded) didn't find entry"));
    // Names that leave the program directory are not looked for.
    EXPECT_EQ(load("../Later"), VmCodeManager::LOAD_NOT_FOUND);
    EXPECT_EQ(load("/Later"), VmCodeManager::LOAD_NOT_FOUND);
}

TEST_F(ClassManagerTest, DuplicateClassNamesAndLoadByPath)
{
    writeClassFile("Vehicles/Twin.vmf", plainClass("Twin"));
    writeClassFile("Scenarios/Twin.vmf", plainClass("Twin"));
    VmClassID first = -1;
    ASSERT_EQ(loadFile("Vehicles/Twin", first, "Twin"), VmCodeManager::LOAD_OK);
    EXPECT_EQ(manager().getCode("Twin")->getName(), "Vehicles/Twin.vmf");
    VmClassID again = -1;
    EXPECT_EQ(loadFile("Vehicles/Twin.vmf", again, "Twin"), VmCodeManager::LOAD_OK);
    EXPECT_EQ(again, first);
    // Game paths ignore case and accept either separator: still the same file.
    for (const char* spelling : {"vehicles/Twin.VMF", "Vehicles\\Twin.vmf"}) {
        again = -1;
        EXPECT_EQ(loadFile(spelling, again, "Twin"), VmCodeManager::LOAD_OK) << spelling;
        EXPECT_EQ(again, first) << spelling;
    }

    LogCapture log;
    VmClassID second = -1;
    EXPECT_EQ(loadFile("Scenarios/Twin.vmf", second, "Twin"), VmCodeManager::LOAD_CONFLICT);
    EXPECT_TRUE(log.contains("VmCodeManager::findClass(Twin, Scenarios/Twin.vmf) found duplicate class name:\n"
                             "  first  from Vehicles/Twin.vmf\n  second from Scenarios/Twin.vmf"));
    EXPECT_EQ(loadFile("Include/Twin.vmf", second, "Twin"), VmCodeManager::LOAD_CONFLICT);
    EXPECT_TRUE(log.contains("VmCodeManager::findClass(Twin, Include/Twin.vmf): file not found, and classname "
                             "conflicts with existing class from Vehicles/Twin.vmf"));
    EXPECT_EQ(loadFile("Include/Nothing", second, "Nothing"), VmCodeManager::LOAD_NOT_FOUND);
    EXPECT_TRUE(log.contains("VmCodeManager::loadVMF(Include/Nothing.vmf) couldn't open file\n"));
}

TEST_F(ClassManagerTest, SearchPathDuringAndAfterLoads)
{
    // "Lib" is on no default path: only a file that names it in its "SP" chunk finds it there.
    writeClassFile("Lib/Helper.vmf", plainClass("Helper"));
    writeClassFile("Lib/Helper2.vmf", plainClass("Helper2"));
    ClassFileBuilder user;
    user.searchPath("Lib;Include").externalClass(1, "Helper").defineClass(2, "LibUser", 0, {0, 0}, {0, 0});
    writeClassFile("Vehicles/LibUser.vmf", user);
    forget("Helper");
    forget("Helper2");

    // The path in force before the load does not matter to the load, and comes back after it.
    manager().setSearchPath("Vehicles;Elsewhere");
    EXPECT_EQ(load("LibUser"), VmCodeManager::LOAD_OK);
    EXPECT_EQ(manager().getSearchPath(), "Vehicles/;Elsewhere/");
    EXPECT_TRUE(manager().hasEntry("Helper"));
    EXPECT_EQ(load("Helper2"), VmCodeManager::LOAD_NOT_FOUND);

    // A file without "SP" reads its externals along the default path, whatever is set.
    ClassFileBuilder plain;
    plain.externalClass(1, "Helper2").defineClass(2, "PlainUser", 0, {0, 0}, {0, 0});
    writeClassFile("Vehicles/PlainUser.vmf", plain);
    EXPECT_EQ(load("PlainUser"), VmCodeManager::LOAD_FAILED);
    EXPECT_EQ(manager().getSearchPath(), "Vehicles/;Elsewhere/");

    // Restored after a failure inside the file too (after its "SP" took effect).
    ClassFileBuilder failing;
    failing.searchPath("Lib").externalClass(1, "Missing").defineClass(2, "FailingUser", 0, {0, 0}, {0, 0});
    writeClassFile("Vehicles/FailingUser.vmf", failing);
    EXPECT_EQ(load("FailingUser"), VmCodeManager::LOAD_FAILED);
    EXPECT_EQ(manager().getSearchPath(), "Vehicles/;Elsewhere/");
}

TEST_F(ClassManagerTest, InstructionStatistics)
{
    VmCode code("Vehicles/Counted.vmf");
    code.addRef();
    for (int32_t perPass : {10, 0, 6, 2}) {
        for (int32_t i = 0; i < perPass; ++i)
            code.countInstruction();
        code.closePass();
    }
    LogCapture log;
    ErrorLog::setFilter("ec");
    code.reportStatistics();
    VmCode idle("Vehicles/Idle.vmf");
    idle.addRef();
    idle.reportStatistics();
    ErrorLog::setFilter("e");
    EXPECT_TRUE(log.contains("VM instructions 'Vehicles/Counted.vmf': total/ticks/avg/max 18 3 6 10 \n"));
    EXPECT_TRUE(log.contains("VM instructions 'Vehicles/Idle.vmf': total/ticks/avg/max 0 0 0 0 \n"));
}

} // namespace
} // namespace vmtest
