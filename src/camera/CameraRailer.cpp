/*
 * Plays recorded camera flights back and records new ones, with one process-wide railer in a
 * manager slot and the world and clock held as function-local static pointers. loadRail empties
 * both curves and readRail refills them from the file's lines: positions go to one CatmullRom and
 * orientations, as quaternion components, to the other, both keyed by time since the first line.
 * Each update evaluates both curves at the current rail time and replaces the world camera's
 * frame. Recording starts with setRailFile, which names the file and resets the rail clock;
 * writeCameraPosition opens it lazily with "w", then appends one flushed line per call. The FILE
 * is held by a shared_ptr whose deleter is fclose.
 */
#include "camera/CameraRailer.h"

#include <algorithm>
#include <cmath>

#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/assets/DiskPath.h"
#include "util/assets/PackedFile.h"
#include "util/console/SlowableClock.h"
#include "util/math/Matrix.h"
#include "util/math/Quaternion.h"

namespace {

// A key the camera can take: every number finite, and the two directions neither zero nor
// parallel (they span the frame the orientation is made from).
bool isUsableKey(float time, const math::Point& position, const math::Vector& forward, const math::Vector& up)
{
    // All ten numbers are checked, so a NaN or infinity in any field, the time included, rejects
    // the line.
    for (float v : {time, position.x, position.y, position.z, forward.x, forward.y, forward.z, up.x, up.y, up.z})
        if (!std::isfinite(v))
            return false;
    // The cross product's length is |forward| x |up| x sin(angle), so the limit scales with both
    // lengths: forward (1,0,0) with up (2,0,0) gives 0 and is rejected, while up (0,0,1) gives 1
    // and passes. A zero vector also gives 0, and the isfinite test catches a product of finite
    // components that overflows.
    const math::Vector side = math::cross(forward, up);
    return std::isfinite(side.length()) && side.length() > 1e-6f * forward.length() * up.length();
}

// The railer is owned by the manager slot for ShutdownStage::World; getInstance fills it and
// setInstance replaces it.
std::unique_ptr<CameraRailer>& railerSlot() { return util::managerSlot<CameraRailer, ShutdownStage::World>(); }

RailWorld*& worldSlot()
{
    // A function-local static is zero-initialized before any use, so the world is null until
    // setWorld runs, whatever the order of static initialization.
    static RailWorld* world = nullptr;
    return world;
}

SlowableClock*& clockSlot()
{
    static SlowableClock* clock = nullptr;
    return clock;
}

// Only spaces are replaced, so "my rail" becomes "my_rail" while tabs stay.
std::string underscored(std::string name)
{
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Returns the squared length of a + sign x b over the first four components, so both vectors need
// at least four.
float dot4(const SizableVector& a, const SizableVector& b, float sign)
{
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float v = a[i] + sign * b[i];
        sum += v * v;
    }
    return sum;
}

} // namespace

CameraRailer* CameraRailer::getInstance()
{
    std::unique_ptr<CameraRailer>& railer = railerSlot();
    if (!railer)
        railer = std::make_unique<CameraRailer>();
    return railer.get();
}

void CameraRailer::setInstance(const CameraRailer& railer)
{
    railerSlot() = std::make_unique<CameraRailer>(railer);
}

RailWorld* CameraRailer::setWorld(RailWorld* world)
{
    // The previous world is returned so a caller can put it back later.
    RailWorld* previous = worldSlot();
    worldSlot() = world;
    return previous;
}

RailWorld* CameraRailer::getWorld() { return worldSlot(); }

void CameraRailer::setClock(SlowableClock* clock) { clockSlot() = clock; }

float CameraRailer::frameTime()
{
    SlowableClock* clock = clockSlot();
    // The clock is looked up on every call, so setClock(nullptr) switches straight back to the
    // process clock.
    return (clock != nullptr ? clock : SlowableClock::getInstance())->getFrameTime();
}

void CameraRailer::openRailFile(const char* mode)
{
    // Any open file is dropped first, so after a refusal or a failed fopen the railer is not
    // recording.
    mRailFile.reset();
    // The name comes from scenario data: it stays below the working directory.
    if (mRailFileName.empty())
        return;
    // A name is refused if it starts with '/' or contains a parent component.
    if (mRailFileName[0] == '/' || assets::hasParentComponent(mRailFileName)) {
        ErrorLog::error("CameraRailer: refusing to write rail file \"%s\".\n", mRailFileName.c_str());
        return;
    }
    std::FILE* file = std::fopen(mRailFileName.c_str(), mode);
    if (file != nullptr)
        mRailFile = std::shared_ptr<std::FILE>(file, std::fclose);
}

bool CameraRailer::loadRail(const std::string& name)
{
    // The name is underscored the same way setRailFile underscores its name, so "my rail.rail"
    // matches a recording named "my rail".
    const std::string n = underscored(name);
    // Reading the file being recorded: what was written must be on disk first, and
    // recording goes on at its end.
    const bool recording = n == mRailFileName && mRailFile;
    if (recording) {
        std::fflush(mRailFile.get());
        mRailFile.reset();
    }
    // Every point added to a looping curve would overwrite the one before it.
    const bool looping = mOrientationCurve.isLooping();
    if (looping)
        setLooping(false);
    // Both curves are emptied before reading, so the new keys never mix with an older rail.
    stop();
    const bool loaded = readRail(n);
    if (looping)
        setLooping(true);
    // Reopening with "a" rather than "w" keeps the lines just loaded and puts new keyframes after
    // them.
    if (recording)
        openRailFile("a");
    return loaded;
}

bool CameraRailer::readRail(const std::string& n)
{
    PackedFile file;
    if (!file.open(n, false))
        return false;
    char line[1024];
    bool first = true;
    float base = 0.0f;
    float previous = 0.0f;
    SizableVector previousQuaternion;
    // A last line without a line break reaches the end and is not read.
    while (file.gets(line, static_cast<int32_t>(sizeof line)) > 0 && !file.eof()) {
        float time = 0.0f;
        math::Point position;
        math::Vector forward;
        math::Vector up;
        // The count must reach 10: a line missing any bracket or number fails the test below.
        const int read = std::sscanf(line, "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]", &time,
                                     &position.x, &position.y, &position.z, &forward.x, &forward.y, &forward.z,
                                     &up.x, &up.y, &up.z);
        // A bad line is logged and skipped, and the rail is built from the lines around it.
        if (read != 10 || !isUsableKey(time, position, forward, up)) {
            ErrorLog::error("ERROR reading rail file, got invalid line: \"%s\"\n", line);
            continue;
        }
        // The first usable line sets the base, so times 12.5, 13.0 and 14.25 become 0, 0.5 and
        // 1.75.
        if (first)
            base = time;
        const float t = time - base;
        // An equal time passes and only a decrease fails; stop then empties the keys already
        // added, so nothing of that file is played.
        if (!first && t < previous) {
            ErrorLog::error("CameraRailer::loadRail(): Rail file \"%s\" has discontinuous times (time goes "
                            "backwards during the rail).\n",
                            n.c_str());
            stop();
            return false;
        }
        mPositionCurve.addPoint({position.x, position.y, position.z}, t);

        CoordFrame frame;
        frame.forward = forward;
        frame.up = up;
        const Quaternion q{Matrix3(frame)};
        // q and -q are the same rotation. With previous (0,0,0,1) and this key (0,0,0,-1), the
        // sum's squared length is 0 and the difference's is 4, so the key is negated to (0,0,0,1).
        SizableVector orientation{q.x, q.y, q.z, q.w};
        // Consecutive keyframes stay in one hemisphere, so the curve turns the short way.
        if (!first && dot4(previousQuaternion, orientation, 1.0f) < dot4(previousQuaternion, orientation, -1.0f))
            orientation *= -1.0f;
        mOrientationCurve.addPoint(orientation, t);

        // The key is stored after any negation, so each key is compared with the one actually on
        // the curve.
        previousQuaternion = orientation;
        previous = t;
        first = false;
    }
    file.close();
    // A file with no usable lines still returns true, and both curves stay empty.
    return true;
}

void CameraRailer::update()
{
    RailWorld* world = worldSlot();
    if (world == nullptr)
        return;
    // Rail time counts from setRailFile, minus the offset that restartPlayback sets: with a start
    // of 100 and a restart at 130, the offset is 30, so frame time 132.5 gives t = 2.5.
    const float t = frameTime() - mStartTime - mPlaybackOffset;
    // Both curves are empty before a load and after stop, so update then does nothing.
    if (!mPositionCurve.isOnCurve(t) || !mOrientationCurve.isOnCurve(t))
        return;
    const SizableVector q = mOrientationCurve.evaluate(t);
    const SizableVector p = mPositionCurve.evaluate(t);
    if (q.getSize() != 4 || p.getSize() != 3) {
        ErrorLog::suspend(__FILE__, __LINE__, "newPt.getSize() == 3");
        return;
    }
    Quaternion rotation(q[0], q[1], q[2], q[3]);
    // Blends of unit quaternions are generally shorter than 1, so the rotation is made unit length
    // before it becomes a matrix.
    rotation.normalize();
    Matrix4 matrix;
    rotation.toMatrix(matrix);
    CoordFrame frame(matrix);
    frame.position = math::Point(p[0], p[1], p[2]);
    // The whole frame is replaced each update, so free-look moves made between updates do not last
    // while the rail runs.
    world->getCamera().setFrame(frame);
}

void CameraRailer::restartPlayback() { mPlaybackOffset = frameTime() - mStartTime; }

void CameraRailer::setLooping(bool looping)
{
    mPositionCurve.setLooping(looping);
    mOrientationCurve.setLooping(looping);
}

void CameraRailer::setRailFile(const std::string& name)
{
    mRailFile.reset();
    // The recording clock starts now, and written times are relative to this moment.
    mStartTime = frameTime();
    // For example, "fly by" becomes "fly_by.rail".
    mRailFileName = underscored(name + ".rail");
}

void CameraRailer::writeCameraPosition()
{
    RailWorld* world = worldSlot();
    // The lazy "w" open is what empties the file on the first write. After a refusal or a failed
    // open, each later call tries again.
    if (!mRailFile)
        openRailFile("w");
    // Without a world nothing is written, but the file may already have been opened, and so
    // emptied.
    if (!mRailFile || world == nullptr)
        return;
    const CoordFrame& frame = world->getCamera().frame;
    // fprintf's %f expects a double, so each float is converted explicitly.
    const auto d = [](float v) { return static_cast<double>(v); };
    std::fprintf(mRailFile.get(), "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]\n",
                 d(frameTime() - mStartTime), d(frame.position.x), d(frame.position.y), d(frame.position.z),
                 d(frame.forward.x), d(frame.forward.y), d(frame.forward.z), d(frame.up.x), d(frame.up.y),
                 d(frame.up.z));
    // Each keyframe is flushed, so loadRail and readers outside the program see every line written
    // so far.
    std::fflush(mRailFile.get());
}

void CameraRailer::truncateRailFile()
{
    if (!mRailFile)
        return;
    // This holder's handle is dropped before the reopen, and opening with "w" empties the file.
    // Nothing happens when no file is open.
    mRailFile.reset();
    openRailFile("w");
}

void CameraRailer::stop()
{
    mPositionCurve.clear();
    mOrientationCurve.clear();
}
