#pragma once
// Camera rails: recorded camera flights. A railer plays a rail back by driving the world's
// camera along a position curve and an orientation (quaternion) curve, and records
// keyframes of the current camera into a ".rail" text file, one line each:
//     [time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]
// Times are relative to the first line and must not decrease. Rails are read as game
// files and written as plain files relative to the working directory.

#include <cstdio>
#include <memory>
#include <string>

#include "camera/Camera.h"
#include "curves/CatmullRom.h"

class SlowableClock;

// What the railer uses of the world: the camera it drives and records, and the name of the
// current scenario. The program installs it; without one there is no camera to drive.
class RailWorld {
public:
    virtual ~RailWorld() = default;
    virtual Camera& getCamera() = 0;
    virtual std::string getScenarioName() = 0;
};

class CameraRailer {
public:
    // The process-wide railer, created empty on first use.
    static CameraRailer* getInstance();
    // Replaces the process-wide railer by a copy of `railer`. Copies share the open rail
    // file, which the last holder closes, so swapping railers never ends a recording.
    static void setInstance(const CameraRailer& railer);

    // The world in use (not owned); returns the previous one. Null: none.
    static RailWorld* setWorld(RailWorld* world);
    static RailWorld* getWorld();
    // The clock whose frame time runs the rails (not owned); null: the process clock.
    static void setClock(SlowableClock* clock);

    // Reads a rail file (blanks of the name become underscores). False when it cannot be
    // opened or its times go backwards (logged; the rail is then empty). Loading the file
    // being recorded keeps recording, appending.
    bool loadRail(const std::string& name);
    // Moves the world's camera to the rail's place at the current frame time; nothing
    // when the time is off the rail.
    void update();
    // Playback starts again at rail time 0 now.
    void restartPlayback();
    void setLooping(bool looping);
    // Starts a new rail clock and names the file that keyframes go to: name + ".rail",
    // blanks replaced by underscores. The open rail file is given up.
    void setRailFile(const std::string& name);
    // Appends a keyframe of the world's camera; the first write after setRailFile empties
    // the file.
    void writeCameraPosition();
    // Empties the open rail file.
    void truncateRailFile();
    // Ends playback (both curves emptied); the looping setting stays.
    void stop();

    const CatmullRom& getPositionCurve() const { return mPositionCurve; }
    const CatmullRom& getOrientationCurve() const { return mOrientationCurve; }
    const std::string& getRailFileName() const { return mRailFileName; }
    bool isRecording() const { return static_cast<bool>(mRailFile); }

private:
    static float frameTime();
    bool readRail(const std::string& name);
    void openRailFile(const char* mode);

    float mStartTime = 0.0f;
    float mPlaybackOffset = 0.0f;
    CatmullRom mPositionCurve;
    CatmullRom mOrientationCurve;
    std::string mRailFileName;
    std::shared_ptr<std::FILE> mRailFile;
};

// "writecameratorail", "loadrail", "setraillooping", "restartrail", "stoprail".
void registerCameraRailCommands();
