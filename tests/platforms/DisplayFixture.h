/*
 * Each test gets a fresh fake backend handed to a new manager, and the fixture keeps a raw pointer
 * to that backend so tests can set its answers and read its log after ownership has moved. The
 * hooks write into the same log as the backend's own calls, so one list shows the order of display
 * steps and hook calls together. The platform handles are cleared on entry and on exit, so no test
 * starts with another test's window, device context or rendering context.
 */
#pragma once
// A display manager over the fake backend and the recording GL table, with settings of
// its own and the input-device and context hooks recorded into the backend's log.

#include <gtest/gtest.h>

#include <memory>

#include "FakeDisplayBackend.h"
#include "PlatformTestSupport.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/PlatformData.h"
#include "platforms/RecordingGL.h"
#include "platforms/RendererLibrary.h"

// Opens nothing and finds no symbol, so the renderer library built on it loads no driver code;
// close always reports success.
class NoLibraries : public LibraryLoader {
public:
    void* open(const std::string&) override { return nullptr; }
    void* symbol(void*, const char*) override { return nullptr; }
    bool close(void*) override { return true; }
};

class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture()
    {
        auto fake = std::make_unique<FakeDisplayBackend>();
        // The pointer is taken before the move empties the unique_ptr; it stays valid only while
        // manager owns the backend.
        backend = fake.get();
        manager = std::make_unique<GLDisplayManager_WIN>(std::move(fake), renderer);
        DisplayHooks hooks;
        hooks.initGLState = [this] { backend->log.push_back("initGLState"); };
        hooks.onGLContextCreated = [this] { backend->log.push_back("contextCreated"); };
        hooks.onGLContextReleasing = [this] { backend->log.push_back("contextReleasing"); };
        hooks.initInputDevices = [this] {
            backend->log.push_back("initInput");
            return true;
        };
        hooks.closeInputDevices = [this] {
            backend->log.push_back("closeInput");
            return true;
        };
        hooks.reacquireInputDevices = [this] { backend->log.push_back("reacquireInput"); };
        hooks.unacquireInputDevices = [this] { backend->log.push_back("unacquireInput"); };
        manager->setHooks(hooks);
        PlatformData::hWnd = nullptr;
        PlatformData::hDC = nullptr;
        PlatformData::hRC = nullptr;
        ErrorLog::setFilter("ewiV");
    }
    ~DisplayFixture() override
    {
        ErrorLog::setLevel(1);
        PlatformData::hWnd = nullptr;
        PlatformData::hDC = nullptr;
        PlatformData::hRC = nullptr;
    }

    // Members are built in declaration order, so settings switches to the temporary folder and
    // clears singletons before the renderer and manager exist.
    ScopedSettings settings;
    RecordingGL gl;
    NoLibraries loader;
    GLFunctionTable unusedTable;
    // Built from loader and unusedTable, which are declared above it and so are already
    // constructed.
    RendererLibrary renderer{loader, unusedTable};
    FakeDisplayBackend* backend = nullptr;
    // Declared last so it is destroyed first, before the renderer it uses and before settings
    // clears the singletons.
    std::unique_ptr<GLDisplayManager_WIN> manager;
};
