// The Qel sources every test of this binary compiles with the game's classes, once.

#include "ScenarioFixture.h"

namespace scenariotest {

std::vector<std::pair<std::string, std::string>> ScenarioTest::sources()
{
    // Effects make a particle system at the place they are given; the recursive one spawns
    // itself again from inside its own spawn.
    const std::string effectBody = R"(
  system as GameSystemSystemObject

  public sub init(s as GameSystemSystemObject)
    system = s
  end sub

  public sub spawnEffect(objectID as integer, localOffset as Position, lifetime as float)
    ps as integer
    found as boolean
    ps = system.createParticleSystem()
    call system.particlesAttachToIDWithOffset(ps, objectID, localOffset)
    AGAIN
  end sub

  public sub spawnEffectAtPosition(worldPos as Position, lifetime as float)
    ps as integer
    ps = system.createParticleSystem()
    call system.particlesSetSourcePosition(ps, worldPos)
    call system.particlesSetLifetime(ps, lifetime)
  end sub
end class
)";
    auto effect = [&](const std::string& name, const std::string& again) {
        std::string body = effectBody;
        body.replace(body.find("AGAIN"), 5, again);
        return "class " + name + "\n" + body;
    };
    // A scenario that sends an event through its base class, and a class that is no component.
    const std::string scenario = R"(class TestScenario extends BaseScenario
  public function getTitle() as string
    getTitle = "Test scenario"
  end function

  public function getPointLimit() as integer
    getPointLimit = 0
  end function

  public function getWeightLimit() as integer
    getWeightLimit = 0
  end function

  public sub sendTest()
    call post("TogglePause", "Somebody", "sent by the scenario", 7, 0.5)
  end sub
end class
)";
    // A positional component stand-in that keeps where it was mounted.
    const std::string mount = R"(class MountProbe
  public x as float
  public forwardY as float

  public sub gotMountedPosition(p as Position)
    x = p.location.x
    forwardY = p.forward.y
  end sub
end class
)";
    // A vehicle with no components on a hovercraft chassis, for the arena's loader.
    const std::string chassis = R"(class TeamChassis
  public sys as PhysicalComponentSystemObject

  sub init(s as PhysicalComponentSystemObject)
    sys = s
  end sub

  function getModelName() as string
    getModelName = "models/vchassis.cob"
  end function

  function getChassisType() as string
    getChassisType = "HovercraftChassis"
  end function

  function getDamageCapacity() as float
    getDamageCapacity = 10.0
  end function

  function getChassisWeight() as integer
    getChassisWeight = 1000
  end function

  sub setParentObjectID(id as integer)
  end sub
end class
)";
    const std::string car = R"(class TeamCar
  public sys as VehicleSystemObject

  sub init(s as VehicleSystemObject)
    sys = s
  end sub

  function getChassisName() as string
    getChassisName = "TeamChassis"
  end function

  function loadComponents(id as integer) as boolean
    loadComponents = true
  end function
end class
)";
    return {
        {"Scenarios/TestScenario.qel", scenario},
        {"Vehicles/TeamChassis.qel", chassis},
        {"Vehicles/TeamCar.qel", car},
        {"Include/MountProbe.qel", mount},
        {"Include/TestDamageEffect.qel", effect("TestDamageEffect", "")},
        {"Include/RecursiveEffect.qel",
         effect("RecursiveEffect", "found = system.spawnEffect(\"recursive\", objectID, localOffset, lifetime)")},
    };
}

} // namespace scenariotest
