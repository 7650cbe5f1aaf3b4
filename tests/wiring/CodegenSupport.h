/*
 * generate copies the template from the source tree's data directory into the program directory,
 * runs it on a design record and returns the text it wrote. compileClass writes a source under
 * Vehicles in that same directory and compiles it there. Callers compile the fixture bases first,
 * then the generated vehicle class, then a Driver from driverSource that names that vehicle, so
 * each source names classes from the ones before it. The parser is reset after every compile, so
 * several compiles can follow each other in one process.
 */
#pragma once
// Runs the shipped code template over a design and compiles what it writes against small
// fixture base classes: "BaseVehicle" (whose loading steps go to its system object),
// "VehicleSystemObject" (which records what the generated class asks of it and makes parts
// with `new`) and "Component".

#include <sstream>
#include <string>

#include "VehicleFileSupport.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "macro/TemplateRunner.h"

namespace vehicletest {

// Entries are name and source pairs, compiled in this order, and each source names only classes
// from earlier entries. parts is raised before the store, so the first part lands in made(1),
// which is why partLog reads made(i + 1). wireActive is true only when its argument equals mode.
inline const char* const kFixtureBases[][2] = {
    {"Component",
     "class Component\n"
     "  public cls as string\n"
     "  public name as string\n"
     "  public log as string\n"
     "  public boundEvent as string\n"
     "  public started as boolean\n"
     "  sub init(c as string, n as string)\n"
     "    cls = c\n"
     "    name = n\n"
     "  end sub\n"
     "  sub setProperty(p as string, v as string)\n"
     "    log = log & p & \"=\" & v & \";\"\n"
     "  end sub\n"
     "  function getProperty(p as string) as string\n"
     "    getProperty = name & \".\" & p\n"
     "  end function\n"
     "  sub bindEvent(e as string, h as handler)\n"
     "    boundEvent = boundEvent & e & \";\"\n"
     "  end sub\n"
     "  sub start()\n"
     "    started = true\n"
     "  end sub\n"
     "end class\n"},
    {"VehicleSystemObject",
     "class VehicleSystemObject\n"
     "  public log as string\n"
     "  public mode as integer\n"
     "  public parts as integer\n"
     "  public made(32) as Component\n"
     "  sub beginLoad(id as integer)\n"
     "    log = log & \"begin \" & str(id) & \";\"\n"
     "  end sub\n"
     "  function addComponent(c as string, n as string) as Component\n"
     "    addComponent = new Component(c, n)\n"
     "    parts = parts + 1\n"
     "    made(parts) = addComponent\n"
     "  end function\n"
     "  function componentsOk() as boolean\n"
     "    componentsOk = true\n"
     "  end function\n"
     "  function placeComponent(c as Component, x as float, y as float, f as integer) as boolean\n"
     "    log = log & \"place \" & c.name & \" \" & str(x) & \" \" & str(y) & \" \" & str(f) & \";\"\n"
     "    placeComponent = true\n"
     "  end function\n"
     "  function wireActive(c as integer) as boolean\n"
     "    wireActive = c = mode\n"
     "  end function\n"
     "end class\n"},
    {"BaseVehicle",
     "class BaseVehicle\n"
     "  public system as VehicleSystemObject\n"
     "  sub beginLoad(id as integer, kind as string)\n"
     "    call system.beginLoad(id)\n"
     "  end sub\n"
     "  function addComponent(c as string, n as string) as Component\n"
     "    addComponent = system.addComponent(c, n)\n"
     "  end function\n"
     "  function componentsOk() as boolean\n"
     "    componentsOk = system.componentsOk()\n"
     "  end function\n"
     "  function placeComponent(c as Component, x as float, y as float, f as integer) as boolean\n"
     "    placeComponent = system.placeComponent(c, x, y, f)\n"
     "  end function\n"
     "  function wireActive(c as integer) as boolean\n"
     "    wireActive = system.wireActive(c)\n"
     "  end function\n"
     "end class\n"},
};

// Runs the shipped template over the record; the run's result in *result.
inline std::string generate(const Zumbrelo::List& record, int32_t* result = nullptr, std::string* messages = nullptr)
{
    // The template is copied on every call, to the same relative path that is then handed to the
    // runner.
    installTemplate(readFile((dataDirectory() / "text" / "codegen.zmb").string()));
    std::ostringstream out;
    std::ostringstream errors;
    TemplateRunner runner;
    // Tests expect a result of 0. messages receives what the runner wrote to its error stream, and
    // both out-parameters may be null.
    const int32_t r = runner.run("text/codegen.zmb", record, out, errors);
    if (result != nullptr)
        *result = r;
    if (messages != nullptr)
        *messages = errors.str();
    return out.str();
}

// A class "Driver" that makes a system object and the vehicle class, loads its parts, and
// answers what the fixtures recorded.
// `extra` adds members (calls of the vehicle's wire subs, say).
inline std::string driverSource(const std::string& vehicle, const std::string& extra = {})
{
    // run passes sys to the vehicle's constructor and loads with id 1, which produces the log's
    // "begin 1;". partLog joins a part's property log and its bound events with "|".
    return "class Driver\n"
           "  public sys as VehicleSystemObject\n"
           "  public v as " + vehicle + "\n"
           "  function run() as boolean\n"
           "    sys = new VehicleSystemObject()\n"
           "    v = new " + vehicle + "(sys)\n"
           "    run = v.loadComponents(1)\n"
           "  end function\n"
           "  function chassis() as string\n"
           "    chassis = v.getChassisName()\n"
           "  end function\n"
           "  function sysLog() as string\n"
           "    sysLog = sys.log\n"
           "  end function\n"
           "  function partLog(i as integer) as string\n"
           "    partLog = sys.made(i + 1).log & \"|\" & sys.made(i + 1).boundEvent\n"
           "  end function\n"
           "  function started(i as integer) as boolean\n"
           "    started = sys.made(i + 1).started\n"
           "  end function\n"
           "  sub setMode(m as integer)\n"
           "    sys.mode = m\n"
           "  end sub\n" + extra +
           "end class\n";
}

// Compiles the source into "Vehicles/<name>.vmf"; the compiler's errors in errors.
inline bool compileClass(const std::string& name, const std::string& source, std::string& errors)
{
    // Each source goes under Vehicles in the shared program directory, overwriting any earlier
    // file of that name.
    const std::string path = programDirectory() + "/Vehicles/" + name + ".qel";
    writeFile(path, source);
    QelCompiler compiler;
    const bool ok = compiler.compile(path, errors);
    // The parser's state is cleared even after a failed compile, before the next source is read.
    QelParser::reset();
    return ok;
}

inline bool compileFixtureBases(std::string& errors)
{
    // Compiling stops at the first base that fails, so errors holds that compile's messages.
    for (const auto& base : kFixtureBases)
        if (!compileClass(base[0], base[1], errors))
            return false;
    return true;
}

} // namespace vehicletest
