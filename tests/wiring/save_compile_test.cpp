// Saving and compiling a design with the shipped template and the real compiler: the three
// files, the events that announce them, compile errors, and a save after a warning.
#include <regex>

#include "CodegenSupport.h"
#include "LogCapture.h"
#include "WiringTestSupport.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "util/assets/AssetTree.h"
#include "util/assets/PackDirectory.h"
#include "util/assets/asset_test_support.h"
#include "vm/VehicleVM.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"

using designtest::DesignTest;
using vehicletest::programDirectory;
using vehicletest::readFile;

namespace {

class SaveCompileTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Called only for its effect, before anything below touches the program directory.
        programDirectory();
        // The category is written into the generated class as its group; the first test checks for
        // getGroup = "Race".
        vehicletest::scenarioCategory() = "Race";
        // Files left by an earlier run are removed, so the first save is that of a new vehicle.
        std::filesystem::remove_all(programDirectory() + "/Vehicles/Ann");
        std::string errors;
        // The base classes must compile before any design can; on failure the compiler's errors
        // are printed and the test stops.
        ASSERT_TRUE(vehicletest::compileFixtureBases(errors)) << errors;
        vehicletest::installTemplate(readFile((vehicletest::dataDirectory() / "text" / "codegen.zmb").string()));
        // The queue is cleared before the recorder registers, so the recorder sees only events
        // posted by the test.
        EventQueue::clear();
        EventQueue::registerHandler(&recorder, 2);

        APGridList grids;
        grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
        state->setGridList(grids);
        state->newVehicle("HoverL", "Ann_HoverL", "A hover");
        PhysicalProxy engine = engineProxy("engine1");
        state->addGridComponent(0.0f, 0.0f, engine);
        const int32_t timerId = state->addLogicalProxy(timerProxy("Timer")).getId();
        // 's' makes a set wire: on the source event it writes the wire's value into the
        // destination property.
        LogicalWire& wire = state->newWire(timerId, engine.getId(), 's');
        wire.setName("pulse");
        wire.setSourceEvent("tick");
        wire.setDestProp("speed");
        wire.setValue("2.5");
    }
    void TearDown() override
    {
        EventQueue::clear();
        // Classes loaded by the test are erased from the process-wide code manager, each after a
        // hasEntry check, so the next test reads them from its own files.
        VmCodeManager& manager = *VmCodeManager::getInstance();
        for (const char* name : {"Ann_HoverL", "Component", "VehicleSystemObject", "BaseVehicle", "ShadowVehicleSystemObject"})
            if (manager.hasEntry(name))
                manager.erase(name);
        // Cleared so that suites running later do not put "Race" into their sources.
        vehicletest::scenarioCategory().clear();
        DesignTest::TearDown();
    }

    // The events posted so far, dispatched: "type text" each.
    std::vector<std::string> drain()
    {
        // Loops until a pass dispatches nothing, so events posted by handlers during dispatch are
        // delivered too.
        while (EventQueue::processDueEvents() > 0) {
        }
        std::vector<std::string> out;
        for (const Event& e : recorder.seen)
            out.push_back(std::to_string(e.type) + " " + e.sender + " " + e.s);
        // Emptied, so each call returns only the events since the last one.
        recorder.seen.clear();
        return out;
    }

    std::string base() const { return programDirectory() + "/Vehicles/Ann/Ann_HoverL"; }

    wiringtest::Recorder recorder;
    RCPtr<WiringState> state{new WiringState};
};

// Ids come from the process-wide counter: they are masked for the comparison.
std::string maskIds(const std::string& text)
{
    // Both spellings are matched and $1 keeps the one found: "ID => 42" becomes "ID => #".
    static const std::regex ids("(id|ID) => [0-9]+");
    return std::regex_replace(text, ids, "$1 => #");
}

} // namespace

TEST_F(SaveCompileTest, FirstSaveAnnouncesTheNewVehicleThenTheClass)
{
    std::ostringstream errors;
    LogCapture log;
    // On failure, both the compiler's messages and the generated source are printed.
    ASSERT_TRUE(state->saveAndCompile(errors)) << errors.str() << readFile(base() + ".qel");
    // A new design's class was never loaded: there is nothing to forget, and nothing to log.
    EXPECT_FALSE(log.contains("VmCodeManager::erase(Ann_HoverL)")) << log.text();
    EXPECT_EQ(errors.str(), base() + ".qel: compiled OK.");
    EXPECT_TRUE(std::filesystem::exists(base() + ".vmf"));
    // A first save posts two events in order: type 127 with an empty sender and text, then type 98
    // naming the compiled class.
    EXPECT_EQ(drain(), (std::vector<std::string>{"127  ", "98  Vehicles/Ann/Ann_HoverL.vmf"}));
    // 1 after a successful save; the tests below show 2 after a change or a failed save, and 0
    // after a failed load.
    EXPECT_EQ(state->getDirty(), 1);
    const std::string golden = (std::filesystem::path(__FILE__).parent_path() / "golden" / "Ann_HoverL.wst").string();
    // With OMBRIX_UPDATE_GOLDEN set, the golden file is rewritten from this run first, so the
    // comparison below passes by construction.
    if (std::getenv("OMBRIX_UPDATE_GOLDEN") != nullptr)
        vehicletest::writeFile(golden, maskIds(readFile(base() + ".wst")));
    EXPECT_EQ(maskIds(readFile(base() + ".wst")), readFile(golden));
    // The selected scenario's category is the vehicle's group.
    EXPECT_NE(readFile(base() + ".qel").find("getGroup = \"Race\""), std::string::npos);

    // Not dirty: nothing happens; changed: only the class is announced, and the class loaded
    // meanwhile is forgotten, so the next load reads the new file.
    EXPECT_TRUE(state->saveIfDirty(errors));
    EXPECT_TRUE(drain().empty());
    VmClassID id = -1;
    // The class is loaded on purpose (0 means success), so the next save has a loaded entry to
    // forget.
    ASSERT_EQ(VmCodeManager::getInstance()->loadVMF("Vehicles/Ann/Ann_HoverL.vmf", id, true), 0) << log.text();
    state->setDescription("Faster");
    ASSERT_TRUE(state->saveIfDirty(errors));
    // A later save posts only the type-98 event, without the 127 that came before.
    EXPECT_EQ(drain(), (std::vector<std::string>{"98  Vehicles/Ann/Ann_HoverL.vmf"}));
    // The save erased the loaded entry, and the log shows it found one to erase.
    EXPECT_FALSE(VmCodeManager::getInstance()->hasEntry("Ann_HoverL"));
    EXPECT_FALSE(log.contains("didn't find entry")) << log.text();
}

TEST_F(SaveCompileTest, CompileErrorIsReportedAndSavingTriesAgain)
{
    // Names the unknown type Nope, so generation succeeds but compiling fails.
    vehicletest::installTemplate("%OPTIONS SUBFLAG(\"&\");\nclass &.name\n  x as Nope\nend class\n");
    LogCapture log;
    std::ostringstream errors;
    EXPECT_FALSE(state->saveAndCompile(errors));
    EXPECT_FALSE(errors.str().empty());
    // A failed compile posts 127 and then type 80 with sender "Error" and text "CompileError", in
    // place of the 98 event.
    EXPECT_EQ(drain(), (std::vector<std::string>{"127  ", "80 Error CompileError"}));
    EXPECT_TRUE(log.contains("WiringState::save() got errors trying to compile " + base() + ".qel:"));
    EXPECT_TRUE(log.contains("WiringState::save(): end compile errors"));
    // The design stays dirty (2), so the next saveIfDirty compiles again instead of skipping.
    EXPECT_EQ(state->getDirty(), 2);
    EXPECT_FALSE(std::filesystem::exists(base() + ".vmf"));

    // The next save tries again and, with a good template, succeeds.
    vehicletest::installTemplate(readFile((vehicletest::dataDirectory() / "text" / "codegen.zmb").string()));
    EXPECT_TRUE(state->saveIfDirty(errors)) << errors.str();
    EXPECT_EQ(state->getDirty(), 1);
}

TEST_F(SaveCompileTest, SavesSucceedAfterARunThatWarned)
{
    // A template that only raises a warning is enough to make saveAndCompile fail.
    vehicletest::installTemplate("%warning(2, \"careful\");\n");
    std::ostringstream errors;
    EXPECT_FALSE(state->saveAndCompile(errors));
    EXPECT_EQ(state->getDirty(), 2);
    vehicletest::installTemplate(readFile((vehicletest::dataDirectory() / "text" / "codegen.zmb").string()));
    // The warning of the last run is not carried over: the next run with the shipped template
    // succeeds.
    EXPECT_TRUE(state->saveAndCompile(errors)) << errors.str();
}

TEST_F(SaveCompileTest, RenameBuildsTheNewFilesBeforeDeletingTheOld)
{
    std::ostringstream errors;
    ASSERT_TRUE(state->saveAndCompile(errors)) << errors.str();
    const std::string folder = programDirectory() + "/Vehicles/Ann/";

    // A failed rebuild keeps the old name and files.
    vehicletest::installTemplate("%OPTIONS SUBFLAG(\"&\");\nclass &.name\n  x as Nope\nend class\n");
    // The new name's source does not compile, so the rename fails before any old file is touched.
    EXPECT_FALSE(state->renameVehicle("Ann_Broken"));
    EXPECT_EQ(state->getName(), "Ann_HoverL");
    for (const char* extension : {".wst", ".qel", ".vmf"})
        EXPECT_TRUE(std::filesystem::exists(folder + "Ann_HoverL" + extension)) << extension;

    vehicletest::installTemplate(readFile((vehicletest::dataDirectory() / "text" / "codegen.zmb").string()));
    // The old .vmf is already gone, and the rename must still succeed.
    std::filesystem::remove(folder + "Ann_HoverL.vmf"); // a missing old file is fine
    ASSERT_TRUE(state->renameVehicle("Ann_Fast"));
    EXPECT_EQ(state->getName(), "Ann_Fast");
    for (const char* extension : {".wst", ".qel", ".vmf"}) {
        EXPECT_FALSE(std::filesystem::exists(folder + "Ann_HoverL" + extension)) << extension;
        EXPECT_TRUE(std::filesystem::exists(folder + "Ann_Fast" + extension)) << extension;
    }
    // Erased so that the copy below compiles and loads its own class.
    VmCodeManager::getInstance()->erase("Ann_Fast");

    // A copy leaves the source vehicle's files in place, unlike a rename.
    ASSERT_TRUE(state->copyVehicle("Ann_Copy"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Ann_Copy.vmf"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Ann_Fast.vmf"));
    VmCodeManager::getInstance()->erase("Ann_Copy");

    // With Ann_Copy1 taken and the base name Ann_Copy, the result is Ann_Copy2.
    EXPECT_EQ(state->makeUniqueVehicleName({"Ann_Copy1"}, "Ann_Copy"), "Ann_Copy2");
}

TEST_F(SaveCompileTest, LoadFromVehicleReadsTheClassAndItsStateFile)
{
    std::ostringstream errors;
    ASSERT_TRUE(state->saveAndCompile(errors)) << errors.str();
    // Erased so that the vehicle machine below must load the class from its file.
    VmCodeManager::getInstance()->erase("Ann_HoverL");
    // The machine makes the system objects handed to init from their shadow classes; the
    // vehicle machine instantiates the chassis the class names.
    std::string compileErrors;
    // Minimal classes so that the machine can build the system objects for init and the chassis
    // that getChassisName names.
    const std::pair<const char*, const char*> classes[] = {
        {"ShadowVehicleSystemObject", "class ShadowVehicleSystemObject extends VehicleSystemObject\nend class\n"},
        {"PhysicalComponentSystemObject", "class PhysicalComponentSystemObject\nend class\n"},
        {"ShadowPhysicalComponentSystemObject",
         "class ShadowPhysicalComponentSystemObject extends PhysicalComponentSystemObject\nend class\n"},
        {"HoverL", "class HoverL\n"
                   "  public sys as PhysicalComponentSystemObject\n"
                   "  sub init(s as PhysicalComponentSystemObject)\n    sys = s\n  end sub\n"
                   "  function getModelName() as string\n    getModelName = \"models/hoverl.cob\"\n  end function\n"
                   "end class\n"},
        {"PlainCar", "class PlainCar\n"
                     "  public sys as VehicleSystemObject\n"
                     "  sub init(s as VehicleSystemObject)\n    sys = s\n  end sub\n"
                     "  function getChassisName() as string\n    getChassisName = \"HoverL\"\n  end function\n"
                     "end class\n"},
    };
    for (const auto& [name, source] : classes)
        ASSERT_TRUE(vehicletest::compileClass(name, source, compileErrors)) << name << ": " << compileErrors;
    VehicleVM vm;
    LogCapture log;
    ASSERT_TRUE(vm.loadVMF("Vehicles/Ann/Ann_HoverL.vmf", true, "VehicleSystemObject")) << log.text();
    RCPtr<WiringState> loaded(new WiringState);
    ASSERT_TRUE(loaded->loadFromVehicle(vm));
    // A successful load leaves the design clean (1) with both proxies (engine and timer) and the
    // one wire.
    EXPECT_EQ(loaded->getDirty(), 1);
    EXPECT_EQ(loaded->getName(), "Ann_HoverL");
    EXPECT_EQ(loaded->getExtends(), "HoverL") << "the chassis class of the machine";
    EXPECT_EQ(loaded->getDescription(), "A hover");
    EXPECT_EQ(loaded->getNumProxies(), 2);
    EXPECT_EQ(loaded->getNumWires(), 1);

    // The same class beside a damaged state file: the design cannot be edited, and the log
    // and the caller's stream say which file and why.
    const std::string statePath = programDirectory() + "/Vehicles/Ann/Ann_HoverL.wst";
    const std::string state = readFile(statePath);
    // Only the first half is kept, e.g. a 1000-byte state file is cut to its first 500 bytes.
    vehicletest::writeFile(statePath, state.substr(0, state.size() / 2));
    RCPtr<WiringState> damaged(new WiringState);
    std::ostringstream problems;
    EXPECT_FALSE(damaged->loadFromVehicle(vm, &problems));
    // 0 marks a design that cannot be edited; the intact file is written back below.
    EXPECT_EQ(damaged->getDirty(), 0);
    EXPECT_TRUE(log.contains("WiringState::loadFromVehicle(Ann_HoverL): the design Vehicles/Ann/Ann_HoverL.wst could "
                             "not be read: "))
        << log.text();
    EXPECT_NE(problems.str().find("Vehicles/Ann/Ann_HoverL.wst is damaged"), std::string::npos) << problems.str();
    vehicletest::writeFile(statePath, state);

    // A class without a state file beside it: nothing stands behind the design.
    VehicleVM plain;
    // PlainCar has no .wst beside it, so the load fails while the class itself loads.
    ASSERT_TRUE(plain.loadClass("PlainCar", "VehicleSystemObject")) << log.text();
    RCPtr<WiringState> other(new WiringState);
    other->setDirty(2);
    EXPECT_FALSE(other->loadFromVehicle(plain));
    // The dirty flag is forced from 2 to 0, yet extends still comes from the chassis class,
    // HoverL.
    EXPECT_EQ(other->getDirty(), 0);
    EXPECT_EQ(other->getExtends(), "HoverL");

    // A class read from a pack archive is not one of the user's files (its path ends in ")").
    const std::string compiled = programDirectory() + "/Vehicles/PlainCar.vmf";
    const std::string pack = programDirectory() + "/modules/saved.pak";
    // The pack holds the compiled PlainCar; the loose file and its code manager entry are removed,
    // so the next load must come from the pack.
    vehicletest::writeFile(pack, assettest::buildPack({{"Scenarios/PlainCar.vmf", readFile(compiled)}}));
    readPackDirectory(AssetTree::getInstance(), "modules/saved.pak", pack);
    std::filesystem::remove(compiled);
    VmCodeManager::getInstance()->erase("PlainCar");
    VehicleVM packed;
    ASSERT_TRUE(packed.loadClass("PlainCar", "VehicleSystemObject")) << log.text();
    ASSERT_EQ(packed.getLoadedClassName().back(), ')') << packed.getLoadedClassName();
    RCPtr<WiringState> fromPack(new WiringState);
    fromPack->setDirty(2);
    EXPECT_FALSE(fromPack->loadFromVehicle(packed));
    EXPECT_EQ(fromPack->getDirty(), 0);
    // Even a refused load takes the class name.
    EXPECT_EQ(fromPack->getName(), "PlainCar");
    // Cleanup with hasEntry first, because each entry may or may not have been loaded.
    for (const char* name : {"PlainCar", "HoverL"})
        if (VmCodeManager::getInstance()->hasEntry(name))
            VmCodeManager::getInstance()->erase(name);
}
