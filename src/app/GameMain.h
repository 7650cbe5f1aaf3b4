#pragma once
// The program's life, in order: start-up with its splash progress, the main loop, and
// shutdown. Everything runs on the one thread that enters gameMain.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's path up to and with its last separator; the whole path when it has none.
std::string programDirectoryOf(const std::string& modulePath);

// Start-up steps that need no window: the program directory becomes "homeDirectory", the
// error log is set up and the version text read and logged.
void prepareProcess(const std::string& programDirectory);
// The rest of start-up, up to the main loop. Answers the exit code when start-up ends the
// program (an option, no renderer, no window).
std::optional<int> startGame(const std::vector<std::string>& arguments);
// Random seed, variable defaults, clocks, filters, switches, key listener, headers in
// verify mode, camera, native registry, event map.
bool initSubsystems();

class MainLoop {
public:
    // Runs passes until the quit flag is set.
    void run();
    // One pass of the loop.
    void pass();

    void postStartEvent();
    void pumpMessages();
    void processEventsAndCommands();
    void updateGameFrame();
    void updateConsoleFrame();
    void updateSoundListener();

private:
    int32_t mStartEventCountdown = 3;
};

// The display manager's calls around the life of the GL context: textures are uploaded
// again after a context was made and freed before one is released.
void onGLContextCreated();
void onGLContextReleasing();

// Frees the subsystems after the loop, in order; answers the process's exit code.
int shutdown();

// prepareProcess, startGame, the loop and shutdown.
int gameMain(const std::string& programDirectory, const std::vector<std::string>& arguments);
