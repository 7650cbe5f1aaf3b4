/*
 * Holds the geometry debug-log writer. Each output method first asks writing() whether to go on.
 * writing() opens the file on the first switched-on write after a restart, and the method then
 * prints one text record. The frame, box and vector records read the "outputObjects" flag
 * strictly, and the wall polygons read it leniently. mOpened allows only one open attempt per
 * restart, and mWallsWritten lets switchedOn add the walls to a file that lacks them.
 */
#include "util/console/GLUTFileOutputter.h"

#include "util/ErrorLog.h"
#include "util/console/FlagVariables.h"

namespace {

// Raises std::domain_error when start-up did not set the variable.
bool outputObjects()
{
    return getFlag("outputObjects");
}

// The arena's polygons are written at set-up, also in programs without game variables.
bool outputObjectsIfSet()
{
    bool on = false;
    // findFlag leaves `on` false when the variable is missing, so a missing or false flag both
    // give false.
    return findFlag("outputObjects", on) && on;
}

} // namespace

GLUTFileOutputter* GLUTFileOutputter::getInstance()
{
    // Kept for the process; the reference held here closes the file at exit.
    static const RCPtr<GLUTFileOutputter> writer(new GLUTFileOutputter("collisions.glut"));
    return writer.get();
}

GLUTFileOutputter::GLUTFileOutputter(std::string path) : mPath(std::move(path)) {}

GLUTFileOutputter::~GLUTFileOutputter()
{
    close();
}

void GLUTFileOutputter::open()
{
    mFile = std::fopen(mPath.c_str(), "w");
    // Set even when fopen fails, so a path that cannot be opened is tried once per restart, not at
    // every write.
    mOpened = true;
}

bool GLUTFileOutputter::writing(bool switchedOn)
{
    // Opening only while switched on means no file is made while the flag is off.
    if (switchedOn && !mOpened)
        open();
    // After a failed open mFile stays null, so the result stays false until a restart.
    return switchedOn && mFile != nullptr;
}

void GLUTFileOutputter::close()
{
    if (mFile != nullptr) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    // Clearing both flags lets the next switched-on write truncate the file again and lets
    // switchedOn write the walls into it.
    mOpened = false;
    mWallsWritten = false;
}

void GLUTFileOutputter::restart()
{
    close();
    // With the flag on, the new empty file is opened at once; with it off or missing, the next
    // switched-on write opens it.
    writing(outputObjectsIfSet());
}

void GLUTFileOutputter::newFrame()
{
    if (writing(outputObjects()))
        std::fputs("New Frame\n", mFile);
}

void GLUTFileOutputter::outputBBox(const BoxOutline& outline, const math::Vector& vector,
                                   float number)
{
    if (!writing(outputObjects()))
        return;
    // Only the first four outline points are printed, because the fifth repeats the first.
    const math::Point& p0 = outline.getPoint(0);
    const math::Point& p1 = outline.getPoint(1);
    const math::Point& p2 = outline.getPoint(2);
    const math::Point& p3 = outline.getPoint(3);
    std::fprintf(mFile, "bbox (%f %f %f) (%f %f %f) (%f %f %f) (%f %f %f) (%f %f %f) %f\n",
                 p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z,
                 vector.x, vector.y, vector.z, number);
}

void GLUTFileOutputter::outputVector(const math::Vector& a, const math::Vector& b,
                                     const math::Vector& c)
{
    if (!writing(outputObjects()))
        return;
    std::fprintf(mFile, "vector (%f %f %f) (%f %f %f) (%f %f %f)\n", a.x, a.y, a.z, b.x, b.y,
                 b.z, c.x, c.y, c.z);
}

void GLUTFileOutputter::outputCollisionPoly(std::span<const int32_t> vertexIndices,
                                            std::span<const math::Point> vertices)
{
    if (!writing(outputObjectsIfSet()))
        return;
    // Every index is checked before anything is printed, so a bad polygon leaves no header line
    // without its points.
    for (const int32_t index : vertexIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            ErrorLog::error("GLUTFileOutputter::outputCollisionPoly: vertex index %d outside "
                            "the %zu vertices; polygon not written\n",
                            static_cast<int>(index), vertices.size());
            return;
        }
    }
    // Example: indices {3, 1, 2} print "collision poly 3", then vertices 3, 1 and 2, in that
    // order.
    std::fprintf(mFile, "collision poly %d\n", static_cast<int>(vertexIndices.size()));
    for (const int32_t index : vertexIndices) {
        const math::Point& v = vertices[static_cast<std::size_t>(index)];
        std::fprintf(mFile, "(%f %f %f)\n", v.x, v.y, v.z);
    }
}

void GLUTFileOutputter::endCollisionPolys()
{
    if (!writing(outputObjectsIfSet()))
        return;
    std::fputs("End Collision Polys\n", mFile);
    // From here on switchedOn does not write the walls into this file a second time.
    mWallsWritten = true;
}

void GLUTFileOutputter::switchedOn()
{
    // The installed writer restarts the file before its polygons, and its endCollisionPolys sets
    // mWallsWritten again.
    if (!mWallsWritten && mWallWriter != nullptr)
        mWallWriter();
}
