// One console frame of the toolkit's simple widgets (test rectangle, colour picker, labels,
// an ornament with a textured rectangle and a line, a button and a scroll bar) at 800 x 600:
// on the null GL table (frames per second, and the GL calls of one frame as a counter) and
// on Mesa under SDL's offscreen driver (frames per second; the aim is 60).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "consoleui/Alphabet.h"
#include "consoleui/Button.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/Console2D.h"
#include "consoleui/Decorations.h"
#include "consoleui/Label.h"
#include "consoleui/ScrollBar.h"
#include "graphics/GLSetup.h"
#include "graphics/TextureManager.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/NullGL.h"
#include "platforms/RecordingGL.h"
#include "platforms/RendererLibrary.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace {

// Widgets are placed in the x-z plane with y at zero, with the frame's axes along x and z.
CoordFrame at(float x, float z) { return CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)); }

// Both widget benchmarks call this. The static flag limits the setup to the first call in the
// process.
void prepare()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    ErrorLog::setFilter("");
    // All settings and files go under a bench folder in the temp directory. Setenv with overwrite
    // 0 leaves an OMBRIX_SETTINGS_DIR that is already set as it is.
    const auto dir = std::filesystem::temp_directory_path() / "ombrix-bench-widgets";
    std::filesystem::create_directories(dir / "settings");
    ::setenv("OMBRIX_SETTINGS_DIR", (dir / "settings").c_str(), 0);
    GameVariables::setString("homeDirectory", dir.string());
    GameVariables::setBool("drawFontBG", false);
}

// Owns the widgets through reference-counted pointers. `draw` walks them in the order they were
// added, so later widgets are drawn over earlier ones.
class WidgetFrame {
public:
    WidgetFrame()
    {
        // The four numbers are x, z, width and height.
        add(new TestRectangle(), 200, 200, 800, 800);
        add(new vcColor(8), 1200, 200, 4800, 600);
        // Eight labels are spaced 300 apart from z 1100, so row 7 sits at 1100 + 2100 = 3200.
        for (int row = 0; row < 8; ++row)
            add(new Label("Label row " + std::to_string(row), 0, Color(255, 255, 255)), 200,
                1100 + 300 * static_cast<float>(row), 3000, 250);
        auto* orn = new Ornamentation();
        // The texture goes through the texture manager's cache; the Mesa benchmark uncaches and
        // clears it at its end.
        orn->addRect(0, 0, 1500, 400, Color(255, 255, 255, 255),
                     TextureManager::getTexture(TextureManager::loadTexture("textures/bench_plate.tga")), 1.0f, 1.0f);
        orn->addLine(1600, 200, 3400, 200, 30.0f, Color(0, 0, 255));
        add(orn, 3600, 1100, 3400, 500);
        add(new Button("Go", 5, Color(10, 20, 30), Color(255, 240, 40), Color(192, 128, 0)), 3600, 2000, 1000, 300);
        add(new vcScrollBar(true), 7600, 200, 160, 5000);
    }
    void draw()
    {
        beginConsole2D();
        for (const auto& c : mComponents)
            c->draw();
        // The alphabet is flushed after every widget but before the console pass ends, so text it
        // still holds is drawn within this frame.
        Alphabet::getInstance().flush();
        endConsole2D();
    }

private:
    // The vector takes ownership of `c`, and the widget is drawn fully opaque.
    void add(ConsoleComponent* c, float x, float z, float w, float h)
    {
        mComponents.emplace_back(c);
        c->setPosition(at(x, z));
        c->setSize(w, h);
        c->setAlpha(1.0f);
    }
    std::vector<RCPtr<ConsoleComponent>> mComponents;
};

void BM_WidgetFrameNullGL(benchmark::State& state)
{
    prepare();
    // Static because the console keeps this pointer; the display must outlive every call that uses
    // it.
    static FixedSizeDisplay display(800, 600);
    setConsoleDisplay(&display);
    WidgetFrame frame;
    int64_t calls = 0;
    {
        // The first frame runs under the recording table only to count its GL calls. The recording
        // ends with this scope, before the null table is installed.
        RecordingGL recording;
        frame.draw();
        calls = static_cast<int64_t>(recording.calls().size());
    }
    installGLTable(&nullGLTable());
    for (auto _ : state)
        frame.draw();
    state.counters["glCallsPerFrame"] = static_cast<double>(calls);
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
    // Clearing the GL table and the display leaves no pointer behind for the next benchmark.
    installGLTable(nullptr);
    setConsoleDisplay(nullptr);
}
BENCHMARK(BM_WidgetFrameNullGL);

void BM_WidgetFrameMesa(benchmark::State& state)
{
    prepare();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto manager = std::make_unique<GLDisplayManager_WIN>(makeSdlDisplayBackend(), RendererLibrary::instance());
    // The hooks are copied, given the GL state initialiser, and set back, so the other hooks keep
    // their values.
    DisplayHooks hooks = manager->hooks();
    hooks.initGLState = graphics::initGLState;
    manager->setHooks(hooks);
    manager->readSettings();
    manager->setFullscreen(false);
    // The benchmark returns before its loop on failure; SkipWithError marks the run as skipped.
    if (!manager->setupRenderer() || !manager->initWindow()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    setConsoleDisplay(manager.get());
    {
        // The inner scope destroys the widgets before the alphabet, the textures and the window
        // are torn down.
        WidgetFrame frame;
        GLFunctionTable& gl = glTable();
        for (auto _ : state) {
            // Each timed frame starts from cleared colour and depth buffers.
            gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            frame.draw();
            manager->swapBuffers();
            // The offscreen swap does not wait for the rasteriser: count finished frames.
            gl.glFinish();
        }
    }
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
    // The alphabet is reset and textures are uncached while the window still exists; only after
    // the window is destroyed is the texture manager cleared.
    setConsoleDisplay(nullptr);
    Alphabet::reset();
    TextureManager::uncacheAllTextures();
    manager->destroyWindow(true);
    TextureManager::clear();
}
// Measured in wall-clock time, because the glFinish waits in the loop are not CPU time of this
// thread.
BENCHMARK(BM_WidgetFrameMesa)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
