// The generated headers and the shipped record classes compile, and every system class
// loads into a machine with each declared method bound to its native.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "system/SystemObject.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"
#include "vm/run/RunFixture.h"

namespace fs = std::filesystem;

TEST(SystemClassLoadTest, HeadersCompileAndEverySystemClassBindsItsNatives)
{
    // The shipped include files are copied first, and the headers are generated into the same
    // folder after them.
    const std::string include = vmtest::programDirectory() + "/Include";
    fs::create_directories(include);
    for (const auto& entry : fs::directory_iterator(OMBRIX_SOURCE_DIR "/data/Include"))
        fs::copy_file(entry.path(), include + "/" + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing);
    SystemObject* registry = SystemObject::getInstance();
    registry->generateHeaders(include);
    // Set before compiling and loading so that loadClass binds methods against the real natives.
    VmCodeManager::getInstance()->setNativeRegistry(registry);

    // Compiled one at a time in this order. The parser is reset after each file so that no state
    // carries from one compilation into the next.
    const char* order[] = {"Point", "Vector", "Color", "Position", "Cone", "Box", "Line", "VisualProperties",
                           "EntityDescription", "NamedData", "EventBinding", "SlowProjectile", "ArenaObject",
                           "Component", "GeneralSystemObject", "GameSystemSystemObject", "LayoutSystemObject",
                           "VehicleSystemObject", "ArenaObjectSystemObject", "ComponentSystemObject",
                           "ScenarioSystemObject", "LogicalComponentSystemObject", "PhysicalComponentSystemObject"};
    for (const char* name : order) {
        std::string errors;
        QelCompiler compiler;
        EXPECT_TRUE(compiler.compile(include + "/" + name + ".qel", errors)) << name << ": " << errors;
        EXPECT_EQ(errors, "") << name;
        QelParser::reset();
    }

    // Only classes with a native base are loaded. Each gets a fresh machine and its own log
    // capture, so a missing-native message is tied to that class.
    for (const std::string& name : registry->getSystemClassNames()) {
        if (!registry->isNativeBaseClass(name))
            continue;
        LogCapture log;
        VirtualMachine vm;
        EXPECT_TRUE(vm.loadClass(name, "")) << name;
        EXPECT_FALSE(log.contains("not found in native code")) << name << ": " << log.text();
    }
    // The classes stay loaded until the process ends: this binary runs nothing else.
}
