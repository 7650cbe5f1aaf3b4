/*
 * Builds the compiled vehicle fixtures and the LoaderTest fixture that uses them. SetUp installs
 * one LoaderRegistry as the code manager's native registry, compiles everything once per process,
 * and clears the point and weight limits, the illegal-component lists and the friction settings.
 * Calls from Qel reach the natives through the VehicleSystemObject function table.
 * addTestComponent builds a component in the vehicle's own machine, runs its setUp and hands it to
 * the vehicle's ComponentHolder. MournfulPart's VehicleDead calls noteDead, whose running sum
 * deadWeights() tests reset before reading.
 */
#pragma once
// Vehicles for the arena's loader, compiled from Qel by the real compiler into the world
// tests' program directory: a vehicle system class whose native "addTestComponent" adds a
// component of a given weight and cost to the calling vehicle, a physical-component system
// class for the chassis, chassis classes of each kind, and a chassis model with "AP" meshes.

#include <gtest/gtest.h>

#include <string>

#include "KeptFolders.h"
#include "../ArenaFixture.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "vm/Qelsub.h"
#include "vm/SystemFunction.h"
#include "vm/VmCodeManager.h"
#include "world/ChassisFriction.h"
#include "world/ComponentHolder.h"
#include "world/ObjectPool.h"

namespace vehicleload {

// Pops `this`, then weight, cost and class name; makes a component of that class in the
// calling machine with them and adds it to the machine's owner; pushes whether the owner
// took it.
inline void addTestComponent(VirtualMachine& machine)
{
    // Values are popped in the Qel signature's order: this, then weight, cost and the class name.
    // For Car600 that is 600, 3, "Component".
    StackOps& ops = machine.getStackOps();
    VmData self;
    ops.popData(self);
    const int32_t weight = ops.popInt();
    const int32_t cost = ops.popInt();
    const std::string className = ops.popString();
    bool added = false;
    // On success the new object is left on the same stack and popped as part. A result of -1 skips
    // everything, and false is pushed.
    if (machine.allocateAndClearObject(className) != -1) {
        VmData part;
        ops.popData(part);
        Qelsub setUp(&machine, &part);
        // Pushed in the reverse of setUp(w, c, s)'s parameter order: the VehicleSystemObject
        // first, then cost, then weight.
        setUp.pushData(self);
        setUp.pushInt(cost);
        setUp.pushInt(weight);
        // The part is added only if setUp runs and the machine's owner is a ComponentHolder;
        // either failure leaves added false.
        if (setUp.call("setUp"))
            if (auto* holder = dynamic_cast<ComponentHolder*>(ObjectPool::find(machine.getOwnerID())))
                added = holder->addComponent(part);
    }
    // A boolean is pushed on every path, so the Qel call always gets a result, and loadComponents
    // returns it.
    ops.pushBool(added);
}

// The weights of the components told "VehicleDead", summed.
inline int32_t& deadWeights()
{
    // One counter for the whole process; it holds its value across tests until a test sets it back
    // to 0.
    static int32_t sum = 0;
    return sum;
}

// Pops `this` and a weight, adds the weight to deadWeights().
inline void noteDead(VirtualMachine& machine)
{
    StackOps& ops = machine.getStackOps();
    VmData self;
    ops.popData(self);
    // The pop order mirrors noteDead(weight): this first, then the weight, which is added to the
    // running sum.
    deadWeights() += ops.popInt();
}

// The two system classes the loader names.
class LoaderRegistry : public NativeRegistry {
public:
    LoaderRegistry()
    {
        // Both natives go in the vehicle table with access 0x010; the physical table stays empty.
        mVehicleTable.push_back(SystemFunction{"addTestComponent", "", "", "", addTestComponent, 0x010});
        mVehicleTable.push_back(SystemFunction{"noteDead", "", "", "", noteDead, 0x010});
    }
    bool isNativeBaseClass(const std::string& name) const override
    {
        return name == "VehicleSystemObject" || name == "PhysicalComponentSystemObject";
    }
    uint32_t accessSpecifierForClass(const std::string& name) const override
    {
        // VehicleSystemObject maps to 0x010, PhysicalComponentSystemObject to 0x100, and any other
        // class to 0.
        return name == "VehicleSystemObject" ? 0x010 : name == "PhysicalComponentSystemObject" ? 0x100 : 0;
    }
    const SystemFunctionTable* getFunctionTable(uint32_t mask) const override
    {
        // Bit 0x100 is tested first, so a mask with both bits set gets the empty physical table.
        // Only 0x010 on its own reaches the two natives, and a mask with neither bit gets nullptr.
        return (mask & 0x100) ? &mPhysicalTable : (mask & 0x010) ? &mVehicleTable : nullptr;
    }

private:
    SystemFunctionTable mVehicleTable;
    SystemFunctionTable mPhysicalTable;
};

inline bool compile(const std::string& name, const std::string& source)
{
    // The source is written under the program directory's Vehicles folder, so the loader can find
    // <name>.vmf there.
    const std::string path = worldtest::programDirectory() + "/Vehicles/" + name + ".qel";
    assettest::writeFile(path, source);
    std::string errors;
    QelCompiler compiler;
    const bool ok = compiler.compile(path, errors);
    // Parser state is reset after each compile so the next class starts clean. A failed compile
    // fails the current test but lets writeVehicles go on.
    QelParser::reset();
    EXPECT_TRUE(ok) << name << ": " << errors;
    return ok;
}

// A chassis class answering `type`; the optional methods only when given (empty: left out).
inline std::string chassisSource(const std::string& name, const std::string& type, const std::string& capacity,
                                 const std::string& weight, const std::string& drag)
{
    // Always present: init, a model name pointing at models/vchassis.cob, the chassis type, and a
    // parent-ID setter and getter. BareChassis passes empty strings for all three optional
    // methods, so every loader default is exercised.
    std::string s = "class " + name + "\n"
                    "  public sys as PhysicalComponentSystemObject\n"
                    "  public parentID as integer\n"
                    "  sub init(s as PhysicalComponentSystemObject)\n    sys = s\n  end sub\n"
                    "  function getModelName() as string\n    getModelName = \"models/vchassis.cob\"\n  end function\n"
                    "  function getChassisType() as string\n    getChassisType = \"" + type + "\"\n  end function\n"
                    "  sub setParentObjectID(id as integer)\n    parentID = id\n  end sub\n"
                    "  function getParentID() as integer\n    getParentID = parentID\n  end function\n";
    if (!capacity.empty())
        s += "  function getDamageCapacity() as float\n    getDamageCapacity = " + capacity + "\n  end function\n";
    if (!weight.empty())
        s += "  function getChassisWeight() as integer\n    getChassisWeight = " + weight + "\n  end function\n";
    if (!drag.empty())
        s += "  function getDragConstant() as float\n    getDragConstant = " + drag + "\n  end function\n";
    return s + "end class\n";
}

// A vehicle on `chassis` whose loadComponents adds one component of the weight, cost and class.
inline std::string vehicleSource(const std::string& name, const std::string& chassis, int weight, int cost,
                                 const std::string& componentClass = "Component")
{
    // vehicleSource("Car600", "WheelChassis", 600, 3) makes loadComponents return
    // sys.addTestComponent(600, 3, "Component").
    return "class " + name + "\n"
           "  public sys as VehicleSystemObject\n"
           "  sub init(s as VehicleSystemObject)\n    sys = s\n  end sub\n"
           "  function getChassisName() as string\n    getChassisName = \"" + chassis + "\"\n  end function\n"
           "  function loadComponents(id as integer) as boolean\n"
           "    loadComponents = sys.addTestComponent(" + std::to_string(weight) + ", " + std::to_string(cost) + ", \"" +
           componentClass + "\")\n"
           "  end function\n"
           "end class\n";
}

// Written and compiled once per process.
inline void writeVehicles()
{
    static bool written = false;
    if (written)
        return;
    // The flag is set before any compiling, so a failed compile is not retried by later tests.
    written = true;
    arenatest::ModelFile model;
    int32_t root = 0;
    // The chassis body spans x -1..1 and y -0.5..0.5; the loader tests read its half extents 1.0
    // and 0.5.
    model.group(0, "vchassis", &root);
    model.mesh(root, "body", arenatest::rect(-1.0f, -0.5f, 1.0f, 0.5f));
    model.mesh(root, "AP", arenatest::rect(-0.2f, -0.1f, 0.2f, 0.1f, 0.5f));
    model.write("models/vchassis.cob");

    // The system classes declare the natives' signatures with empty bodies; LoaderRegistry
    // supplies the code behind them.
    compile("VehicleSystemObject", "class VehicleSystemObject\n"
                                   "  public function addTestComponent(weight as integer, cost as integer, cls as string) as boolean\n"
                                   "  end function\n"
                                   "  public sub noteDead(weight as integer)\n"
                                   "  end sub\n"
                                   "end class\n");
    compile("PhysicalComponentSystemObject", "class PhysicalComponentSystemObject\nend class\n");
    compile("Component", "class Component\n"
                         "  public weight as integer\n"
                         "  public cost as integer\n"
                         "  public sys as VehicleSystemObject\n"
                         "  sub setUp(w as integer, c as integer, s as VehicleSystemObject)\n"
                         "    weight = w\n    cost = c\n    sys = s\n"
                         "  end sub\n"
                         "  function getWeight() as integer\n    getWeight = weight\n  end function\n"
                         "  function getPointCost() as integer\n    getPointCost = cost\n  end function\n"
                         "end class\n");
    // Placing needs the placement natives: a physical component stays unplaced.
    compile("PhysicalComponent", "class PhysicalComponent extends Component\nend class\n");
    // VehicleDead is the only caller of noteDead, and so the only way deadWeights() changes.
    compile("MournfulPart", "class MournfulPart extends Component\n"
                            "  sub VehicleDead()\n    call sys.noteDead(weight)\n  end sub\n"
                            "end class\n");
    compile("MournCar", vehicleSource("MournCar", "WheelChassis", 70, 1, "MournfulPart"));
    compile("LooseCar", vehicleSource("LooseCar", "WheelChassis", 100, 1, "PhysicalComponent"));
    compile("WheelChassis", chassisSource("WheelChassis", "FourWheeledChassis", "25.5", "2000", ""));
    compile("BareChassis", chassisSource("BareChassis", "HovercraftChassis", "", "", ""));
    compile("DragChassis", chassisSource("DragChassis", "HovercraftChassis", "", "", "0.5"));
    compile("TreadChassis", chassisSource("TreadChassis", "TreadedChassis", "5.0", "1500", ""));
    // The type name is all lower case, unlike "FourWheeledChassis" on WheelChassis.
    compile("LowerChassis", chassisSource("LowerChassis", "fourwheeledchassis", "", "", ""));
    // 1e29 times 1e29 is 1e58, far above the largest float (about 3.4e38), and these methods
    // return floats.
    const std::string infinite = "100000000000000000000000000000.0 * 100000000000000000000000000000.0";
    compile("WildChassis", chassisSource("WildChassis", "HovercraftChassis", infinite, "1000", infinite));
    compile("LightChassis", chassisSource("LightChassis", "FourWheeledChassis", "1.0", "0", ""));
    struct Vehicle {
        const char* name;
        const char* chassis;
        int weight;
        int cost;
    };
    // StrayCar names NoSuchChassis, which is never compiled.
    for (const Vehicle& v : {Vehicle{"Car600", "WheelChassis", 600, 3}, Vehicle{"Car500", "WheelChassis", 500, 4},
                             Vehicle{"Car400", "WheelChassis", 400, 5}, Vehicle{"BareCar", "BareChassis", 100, 1},
                             Vehicle{"DragCar", "DragChassis", 100, 1}, Vehicle{"Tank", "TreadChassis", 250, 2},
                             Vehicle{"LowerCar", "LowerChassis", 100, 1}, Vehicle{"LightCar", "LightChassis", 0, 0},
                             Vehicle{"WildCar", "WildChassis", 10, 1},
                             Vehicle{"StrayCar", "NoSuchChassis", 100, 1}})
        compile(v.name, vehicleSource(v.name, v.chassis, v.weight, v.cost));
    testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
}

class LoaderTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The registry is installed before writeVehicles, so the first compile already runs with
        // it in place.
        VmCodeManager::getInstance()->setNativeRegistry(&registry());
        writeVehicles();
        // The first argument is the points limit and the second the weight limit; 0 means no
        // limit.
        PointWeightManager::getInstance()->setLimits(0, 0);
        ScenarioScreenManager::getInstance()->clearComponentLists();
        chassis::resetFrictionSettings();
    }

    static LoaderRegistry& registry()
    {
        // One registry lives for the whole process, so the pointer handed to the code manager
        // stays valid after each fixture is destroyed.
        static LoaderRegistry r;
        return r;
    }
};

} // namespace vehicleload
