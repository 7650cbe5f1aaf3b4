#pragma once
// The built game run as a separate process, as a player starts it: a throw-away copy of a
// game folder (OMBRIX_BENCH_GAME_DIR when set, else the build tree's own; point it at
// build/release/game for figures worth quoting), fresh settings at 800 x 600 in a window,
// SDL's offscreen driver (Mesa llvmpipe) and no sound device. The game's log ("ombrix.log"
// beside the program) is a named pipe that the bench reads while the game writes it, each
// line stamped as it arrives; the log class "k" makes the clock write a line for every drawn
// frame ("SlowableClock:: graphics tick #N, ...") and every physics tick ("... (running)"
// while a scenario runs). Header-only: every source file in bench/ is a program of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gamebench {

namespace fs = std::filesystem;

// The text of the clock's line for each drawn frame, and for a physics tick of a running game.
inline constexpr char FrameLine[] = "SlowableClock:: graphics tick #";
inline constexpr char FirstFrameLine[] = "SlowableClock:: graphics tick #1,";
inline constexpr char RunningTickLine[] = " (running), deltaT=";

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Runs per figure: OMBRIX_BENCH_RUNS, else the fallback.
inline int runCount(int fallback)
{
    const char* text = std::getenv("OMBRIX_BENCH_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 0;
    return runs > 0 ? runs : fallback;
}

// The machine's load over the last minute, so that a figure can be read against it.
inline double loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double load = -1.0;
    in >> load;
    return load;
}

// A copy of the game folder with its own settings; removed again at the end. The log keeps
// the classes given: "ek" marks the frames and ticks, "e" is the player's default.
class GameFolder {
public:
    explicit GameFolder(const std::string& errorLevel = "ek")
    {
        const char* source = std::getenv("OMBRIX_BENCH_GAME_DIR");
        std::string pattern = (fs::temp_directory_path() / "ombrix_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        mRoot = pattern;
        std::error_code error;
        fs::copy(source != nullptr ? source : OMBRIX_GAME_DIR, mRoot / "game", fs::copy_options::recursive, error);
        fs::create_directories(mRoot / "settings", error);
        std::ofstream(mRoot / "settings" / "user") << "daruzeviv/world/resolution=800x600,32\n"
                                                     "daruzeviv/world/fullscreen=0\n"
                                                     "daruzeviv/world/errorLevel=" << errorLevel << "\n";
        mReady = fs::is_regular_file(mRoot / "game" / "ombrix");
    }
    ~GameFolder()
    {
        std::error_code error;
        if (!mRoot.empty())
            fs::remove_all(mRoot, error);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool ready() const { return mReady; }
    fs::path game() const { return mRoot / "game"; }
    fs::path settings() const { return mRoot / "settings"; }

    // A command script in the copy's text folder, reached by the game as "text/<name>".
    void writeScript(const std::string& name, const std::string& text) const
    {
        std::ofstream(game() / "text" / name) << text;
    }

private:
    fs::path mRoot;
    bool mReady = false;
};

// One run of the game in a folder; the process is ended (SIGTERM, as a window close) and
// reaped when the object goes.
class GameProcess {
public:
    using Clock = std::chrono::steady_clock;
    // Answers false to stop reading.
    using LineHandler = std::function<bool(double seconds, const std::string& line)>;

    GameProcess(const GameFolder& folder, const std::vector<std::string>& arguments)
    {
        const fs::path log = folder.game() / "ombrix.log";
        std::error_code error;
        fs::remove(log, error);
        // Opened for reading and writing, the pipe never reports an end while the game
        // closes and opens its log again.
        if (::mkfifo(log.c_str(), 0600) != 0 || (mLog = ::open(log.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0)
            return;
        std::vector<std::string> argv{"./ombrix"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const std::string settings = folder.settings().string();
        mStart = Clock::now();
        mPid = ::fork();
        if (mPid == 0) {
            runChild(folder.game(), settings, argv);
        }
        if (mPid > 0)
            mExit = static_cast<int>(::syscall(SYS_pidfd_open, mPid, 0));
    }
    ~GameProcess()
    {
        stop(30.0);
        if (mExit >= 0)
            ::close(mExit);
        if (mLog >= 0)
            ::close(mLog);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return mPid > 0 && mExit >= 0; }
    bool running() const { return mPid > 0 && mEndSeconds < 0.0; }
    // Seconds from the start to the end of the process; negative while it runs.
    double endSeconds() const { return mEndSeconds; }
    double secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - mStart).count(); }

    // Hands every log line to `handler` until it answers false, the process ends or the
    // time since the start reaches `untilSeconds`; true when the handler stopped it.
    bool read(double untilSeconds, const LineHandler& handler)
    {
        for (;;) {
            while (!mPending.empty()) {
                const auto [seconds, line] = mPending.front();
                mPending.pop_front();
                if (!handler(seconds, line))
                    return true;
            }
            if (!running()) {
                if (!fill(0))
                    return false;
                continue;
            }
            const double left = untilSeconds - secondsSinceStart();
            if (left <= 0.0)
                return false;
            fill(static_cast<int>(left * 1000.0) + 1);
        }
    }

    // The arrival of the first line that contains `text`, in seconds since the start; -1
    // when none came in time.
    double waitFor(const std::string& text, double untilSeconds)
    {
        double found = -1.0;
        read(untilSeconds, [&](double seconds, const std::string& line) {
            if (line.find(text) == std::string::npos)
                return true;
            found = seconds;
            return false;
        });
        return found;
    }

    // Waits for the process to end by itself; its end in seconds since the start, or -1.
    double waitForEnd(double untilSeconds)
    {
        read(untilSeconds, [](double, const std::string&) { return true; });
        return mEndSeconds;
    }

    // Ends the process as closing its window would, and waits for it.
    void stop(double graceSeconds)
    {
        if (!running())
            return;
        ::kill(mPid, SIGTERM);
        if (waitForEnd(secondsSinceStart() + graceSeconds) < 0.0) {
            ::kill(mPid, SIGKILL);
            waitForEnd(secondsSinceStart() + graceSeconds);
        }
    }

    // The last lines of the log, for a failure report.
    std::string tail() const
    {
        std::string text;
        for (const std::string& line : mLast)
            text += line + "\n";
        return text;
    }

private:
    [[noreturn]] static void runChild(const fs::path& game, const std::string& settings,
                                      const std::vector<std::string>& argv)
    {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        if (::chdir(game.c_str()) == 0)
            ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }

    // Waits up to `timeoutMs` for log text or the end of the process and takes in what came;
    // false when nothing did.
    bool fill(int timeoutMs)
    {
        pollfd fds[2] = {{mLog, POLLIN, 0}, {mExit, POLLIN, 0}};
        const int nfds = running() ? 2 : 1;
        if (::poll(fds, nfds, timeoutMs) <= 0)
            return false;
        const double now = secondsSinceStart();
        bool any = false;
        if (fds[0].revents & POLLIN) {
            char buffer[65536];
            ssize_t count;
            while ((count = ::read(mLog, buffer, sizeof buffer)) > 0) {
                mPartial.append(buffer, static_cast<std::size_t>(count));
                any = true;
            }
            std::size_t end;
            while ((end = mPartial.find('\n')) != std::string::npos) {
                std::string line = mPartial.substr(0, end);
                mPartial.erase(0, end + 1);
                mLast.push_back(line);
                if (mLast.size() > 20)
                    mLast.pop_front();
                mPending.emplace_back(now, std::move(line));
            }
        }
        if (nfds == 2 && (fds[1].revents & POLLIN)) {
            int status = 0;
            ::waitpid(mPid, &status, 0);
            mEndSeconds = now;
            any = true;
        }
        return any;
    }

    Clock::time_point mStart;
    pid_t mPid = -1;
    int mLog = -1;
    int mExit = -1;
    double mEndSeconds = -1.0;
    std::string mPartial;
    std::deque<std::pair<double, std::string>> mPending;
    std::deque<std::string> mLast;
};

} // namespace gamebench
