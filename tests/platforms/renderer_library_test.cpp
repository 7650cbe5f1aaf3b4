// The renderer library: choice of the library, binding by name, the fatal paths, and
// a real binding from the system's libGL.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "LogCapture.h"
#include "PlatformTestSupport.h"
#include "platforms/RecordingGL.h"
#include "platforms/RendererLibrary.h"

namespace {

// Libraries by name; each exports every GL name unless listed as missing.
class FakeLoader : public LibraryLoader {
public:
    std::set<std::string> loadable{"libGL.so.1"};
    std::set<std::string> missing;
    std::vector<std::string> opened;
    bool closeFails = false;
    int closed = 0;

    // Every name tried is recorded. A loadable name returns the address of mModule as a non-null
    // handle.
    void* open(const std::string& name) override
    {
        opened.push_back(name);
        return loadable.count(name) ? &mModule : nullptr;
    }
    // Any name not listed as missing resolves to the address of dummy.
    void* symbol(void*, const char* name) override
    {
        return missing.count(name) ? nullptr : reinterpret_cast<void*>(&dummy);
    }
    // Closes are counted, and closeFails makes each close report failure.
    bool close(void*) override
    {
        ++closed;
        return !closeFails;
    }

private:
    static void dummy() {}
    int mModule = 0;
};

class RendererLibraryTest : public ::testing::Test {
protected:
    ScopedSettings settings;
    FakeLoader loader;
    GLFunctionTable table;
    RendererLibrary library{loader, table};
};

// The table holds 98 names, with GL names at 0 through 89 and wgl names at 90 through 97. Index
// 98, past the end, gives an empty string.
TEST(GLEntryPoints, NinetyEightNamesInBindingOrder)
{
    ASSERT_EQ(glEntryPointCount(), 98u);
    EXPECT_STREQ(glEntryPointName(0), "glColorPointer");
    EXPECT_STREQ(glEntryPointName(3), "glBegin");
    EXPECT_STREQ(glEntryPointName(89), "glFrustum");
    EXPECT_STREQ(glEntryPointName(90), "wglSwapBuffers");
    EXPECT_STREQ(glEntryPointName(97), "wglDescribePixelFormat");
    EXPECT_STREQ(glEntryPointName(98), "");
}

// The OpenGL_DLL setting picks the library. If it does not load, the loader falls back to
// libGL.so.1 and the 3dfx flag ends up false. The flag was set only for "3DFXVGL.DLL" as given,
// not for the /opt path. When libGL.so.1 itself fails, it is tried once and setup fails.
TEST_F(RendererLibraryTest, ChoosesTheLibraryBySetting)
{
    struct Case {
        const char* setting; // null: absent
        std::set<std::string> loadable;
        bool result;
        bool using3dfx;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {nullptr, {"libGL.so.1"}, true, false, {"libGL.so.1"}},
        {"libOther.so", {"libOther.so", "libGL.so.1"}, true, false, {"libOther.so"}},
        {"3DFXVGL.DLL", {"3DFXVGL.DLL"}, true, true, {"3DFXVGL.DLL"}},
        {"/opt/3dfxvgl.dll", {"/opt/3dfxvgl.dll"}, true, false, {"/opt/3dfxvgl.dll"}},
        // A library that does not load falls back to the default and clears the 3dfx flag.
        {"3dfxvgl.dll", {"libGL.so.1"}, true, false, {"3dfxvgl.dll", "libGL.so.1"}},
        {"libMissing.so", {"libGL.so.1"}, true, false, {"libMissing.so", "libGL.so.1"}},
        // The default itself failing has nothing to fall back on.
        {"libGL.so.1", {}, false, false, {"libGL.so.1"}},
        {nullptr, {}, false, false, {"libGL.so.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(absent)");
        // Each case uses fresh settings, a new loader and a new table, so the opened lists and
        // bindings do not carry over between cases.
        ScopedSettings fresh;
        if (c.setting)
            fresh.world("OpenGL_DLL", c.setting);
        FakeLoader fake;
        fake.loadable = c.loadable;
        GLFunctionTable bound;
        RendererLibrary lib(fake, bound);
        EXPECT_EQ(lib.setupRenderer(), c.result);
        EXPECT_EQ(lib.using3dfxDriver(), c.using3dfx);
        EXPECT_EQ(fake.opened, c.opened);
        // glClear is bound exactly when setup succeeds.
        EXPECT_EQ(bound.glClear != nullptr, c.result);
    }
}

// Binding fills both the GL and the wgl entries. Unbinding closes the module once, clears every
// entry, and leaves no module counted even when the close fails, logging that failure.
TEST_F(RendererLibraryTest, BindsEveryEntryPointAndUnbindsThemAll)
{
    LogCapture log;
    ASSERT_TRUE(library.loadRendererLibrary("libGL.so.1"));
    EXPECT_NE(table.glColorPointer, nullptr);
    EXPECT_NE(table.glFrustum, nullptr);
    // The wgl entry points are the layer's own, not the library's.
    EXPECT_EQ(reinterpret_cast<void*>(table.wglMakeCurrent), contextEntryPoint("wglMakeCurrent"));
    EXPECT_EQ(library.moduleCount(), 1);

    loader.closeFails = true;
    library.unbindRenderer();
    EXPECT_EQ(loader.closed, 1);
    EXPECT_EQ(library.moduleCount(), 0);
    EXPECT_EQ(table.glClear, nullptr);
    EXPECT_EQ(table.wglMakeCurrent, nullptr);
    EXPECT_TRUE(log.contains("UnbindRenderer: Error freeing module (.dll).\n"));
}

TEST_F(RendererLibraryTest, ALibraryThatDoesNotLoadIsLogged)
{
    LogCapture log;
    EXPECT_FALSE(library.loadRendererLibrary("libNothing.so"));
    EXPECT_TRUE(log.contains("Couldn't load library libNothing.so.\n"));
    EXPECT_EQ(library.findEntryPoint("glClear"), nullptr);
}

using RendererLibraryDeathTest = RendererLibraryTest;

// glFrustum is the last GL name, at 89, so glFinish comes earlier in binding order. That is why
// the fatal message names glFinish, with exit code 255.
TEST_F(RendererLibraryDeathTest, TheFirstMissingNameEndsTheProcess)
{
    loader.missing = {"glFinish", "glFrustum"};
    EXPECT_EXIT(library.loadRendererLibrary("libGL.so.1"), ::testing::ExitedWithCode(255),
                "GetProcAddress\\(\"glFinish\"\\) failed!");
}

// With neither the configured library nor the default loadable, setup exits with code 255.
TEST_F(RendererLibraryDeathTest, NoLibraryAtAllEndsTheProcess)
{
    settings.world("OpenGL_DLL", "libOther.so");
    loader.loadable.clear();
    EXPECT_EXIT(library.setupRenderer(), ::testing::ExitedWithCode(255),
                "Failed to load any opengl driver, including libGL.so.1, exiting!");
}

// The system's Mesa libGL exports every name; no display is needed to bind them.
TEST(RendererLibraryReal, BindsAllEntryPointsFromTheSystemLibGL)
{
    GLFunctionTable bound;
    RendererLibrary lib(systemLibraryLoader(), bound);
    ASSERT_TRUE(lib.loadRendererLibrary(RendererLibrary::DEFAULT_LIBRARY));
// The two function-list macros expand this check once per GL and wgl entry, naming the entry on
// failure.
#define OMBRIX_CHECK_BOUND(result, name, params, args) EXPECT_NE(bound.name, nullptr) << #name;
    OMBRIX_GL_FUNCTIONS(OMBRIX_CHECK_BOUND)
    OMBRIX_WGL_FUNCTIONS(OMBRIX_CHECK_BOUND)
#undef OMBRIX_CHECK_BOUND
    EXPECT_EQ(lib.findEntryPoint("glNoSuchFunctionAnywhere"), nullptr);
    lib.unbindRenderer();
}

// Constructing RecordingGL makes glTable its own table. Leaving the scope restores the table bound
// before.
TEST(RecordingGLTable, RecordsCallsAndPutsTheBoundTableBack)
{
    GLFunctionTable* before = &glTable();
    {
        RecordingGL gl;
        gl.pixel = {1, 2, 3, 4};
        GLFunctionTable& t = glTable();
        EXPECT_EQ(&t, &gl.table());
        t.glEnable(GL_BLEND);
        t.glClearColor(0.5f, 0.25f, 0.0f, 1.0f);
        GLuint names[2] = {};
        t.glGenTextures(2, names);
        GLubyte px[3] = {};
        t.glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
        EXPECT_EQ(t.glIsEnabled(GL_BLEND), 1);
        t.glEnd();
        // Generated texture names run from 1, so the second is 2.
        EXPECT_EQ(names[1], 2u);
        // glReadPixels fills from gl.pixel, so the third byte is 3.
        EXPECT_EQ(px[2], 3);
        EXPECT_STREQ(reinterpret_cast<const char*>(t.glGetString(GL_RENDERER)), "Recording GL");
        EXPECT_EQ(gl.lines()[0], "glEnable(3042)");
        EXPECT_EQ(gl.lines()[1], "glClearColor(0.5, 0.25, 0, 1)");
        EXPECT_EQ(gl.lines()[2], "glGenTextures(2, ptr)");
        EXPECT_EQ(gl.lines()[5], "glEnd()");
        EXPECT_EQ(gl.count("glEnable"), 1);
    }
    EXPECT_EQ(&glTable(), before);
}

} // namespace
