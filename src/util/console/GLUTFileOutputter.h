#pragma once
// Writes the geometry the collision code works with to "collisions.glut", so that a
// separate viewer can replay it frame by frame. A developer's tool: the file is made and
// written only while the bool game variable "outputObjects" is on, so play leaves none.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "util/RCObject.h"
#include "util/math/Box.h"
#include "util/math/Vector.h"

class GLUTFileOutputter : public RCObject {
public:
    // The process-wide writer on "collisions.glut" in the working directory.
    static GLUTFileOutputter* getInstance();

    // Opens (truncates) `path` at the first write while the switch is on; a file that
    // cannot be opened makes every write do nothing.
    explicit GLUTFileOutputter(std::string path);
    ~GLUTFileOutputter() override;
    GLUTFileOutputter(const GLUTFileOutputter&) = delete;
    GLUTFileOutputter& operator=(const GLUTFileOutputter&) = delete;
    RCOBJECT_DELETE_SELF()

    // These three write only while "outputObjects" is true (a missing variable raises
    // std::domain_error); the polygons below also only while it is true (missing: off).
    void newFrame();
    void outputBBox(const BoxOutline& outline, const math::Vector& vector, float number);
    void outputVector(const math::Vector& a, const math::Vector& b, const math::Vector& c);

    // A polygon given by indices into the caller's vertex array. A polygon naming a vertex
    // outside the array is logged and not written.
    void outputCollisionPoly(std::span<const int32_t> vertexIndices,
                             std::span<const math::Point> vertices);
    void endCollisionPolys();
    // Starts the file again, empty (when the switch is off: at its next write).
    void restart();

    // Writes the loaded room's walls (restart, polygons, end); the world installs it.
    using WallWriter = void (*)();
    void setWallWriter(WallWriter writer) { mWallWriter = writer; }
    // The switch has just turned on: a file that lacks the room's walls gets them now, so
    // a log switched on in the middle of a run holds the walls as one switched on before.
    void switchedOn();

    bool isOpen() const { return mFile != nullptr; }

private:
    void open();
    void close();
    // Opens the file at the first write while switched on; true when the write may go on.
    bool writing(bool switchedOn);

    std::string mPath;
    std::FILE* mFile = nullptr;
    bool mOpened = false; // opening was tried since the last restart
    bool mWallsWritten = false; // the file holds the walls since the last restart
    WallWriter mWallWriter = nullptr;
};
