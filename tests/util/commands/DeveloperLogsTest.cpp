// Developer outputs: the function-time profiler and the geometry debug log.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CommandTestSupport.h"
#include "util/GameVariables.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/FunctionProfiler.h"
#include "util/console/GLUTFileOutputter.h"

TEST(FunctionProfiler, ReportsLargestOwnTimeFirst)
{
    FunctionProfiler profiler;
    ErrorCapture errors;
    // An empty profiler reports no lines.
    profiler.report();
    EXPECT_TRUE(ErrorCapture::lines().empty());

    // The second and third values are summed per function into own time and time with children, as
    // the report shows: big has 12 + 0 = 12 and 30 + 1 = 31 over 2 calls.
    profiler.addCall("small", 5, 7);
    profiler.addCall("big", 12, 30);
    profiler.addCall("big", 0, 1);
    profiler.addCall("alsoFive", 5, 5);
    profiler.report();
    const std::vector<std::string> expected = {
        "Spent 0000000012 milliseconds (0000000031 milliseconds counting child times) in 2 "
        "calls of function big\n",
        "Spent 0000000005 milliseconds (0000000005 milliseconds counting child times) in 1 "
        "calls of function alsoFive\n",
        "Spent 0000000005 milliseconds (0000000007 milliseconds counting child times) in 1 "
        "calls of function small\n",
    };
    // Lines are ordered by own time, largest first, with numbers padded to ten digits; at the 5 ms
    // tie alsoFive comes before small. They go to the error log, which ErrorCapture records.
    EXPECT_EQ(ErrorCapture::lines(), expected);

    ErrorCapture::lines().clear();
    // reset clears the totals, so the next report is empty again.
    profiler.reset();
    profiler.report();
    EXPECT_TRUE(ErrorCapture::lines().empty());
}

TEST(GLUTFileOutputter, LineFormats)
{
    TempDir dir;
    const std::string path = dir.file("collisions.glut");
    const std::vector<math::Point> vertices = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 2.5f, 0.0f}, {-1.0f, 0.0f, 3.0f}};
    const int32_t triangle[] = {3, 1, 2};
    const int32_t broken[] = {0, 4, 1};

    GameVariables::setBool(HashedName("outputObjects"), true);
    // Writes happen only while outputObjects is true, and the first such write opens the file.
    RCPtr<GLUTFileOutputter> out(new GLUTFileOutputter(path));
    // Vertices are written in the order of the index list, so index 3, (-1, 0, 3), comes first.
    out->outputCollisionPoly(triangle, vertices);
    ASSERT_TRUE(out->isOpen());
    {
        ErrorCapture errors;
        out->outputCollisionPoly(broken, vertices); // index 4 is outside: nothing written
        EXPECT_EQ(ErrorCapture::lines().size(), 1u);
    }
    out->endCollisionPolys();

    GameVariables::setBool(HashedName("outputObjects"), false);
    // With the switch off, newFrame and outputVector write nothing, so only the next frame's lines
    // appear in the file.
    out->newFrame();
    out->outputVector(math::Vector(1, 2, 3), math::Vector(4, 5, 6), math::Vector(7, 8, 9));

    GameVariables::setBool(HashedName("outputObjects"), true);
    out->newFrame();
    out->outputVector(math::Vector(1, 2, 3), math::Vector(0.5f, -5, 6), math::Vector(7, 8, 9));
    OrientedBox box;
    math::Vector boxVector;
    const BoxOutline outline(box, nullptr, &boxVector);
    // The bbox line holds the outline's four points, then the direction and the length.
    out->outputBBox(outline, math::Vector(0, 0, 1), 2.0f);
    GameVariables::setBool(HashedName("outputObjects"), false);
    out = RCPtr<GLUTFileOutputter>(); // closes the file

    const auto& p = outline;
    // The expected line is built from the outline's own points, so it does not depend on the
    // values of a default box.
    const std::string bbox = formatString(
        "bbox (%f %f %f) (%f %f %f) (%f %f %f) (%f %f %f) (0.000000 0.000000 1.000000) "
        "2.000000\n",
        p.getPoint(0).x, p.getPoint(0).y, p.getPoint(0).z, p.getPoint(1).x, p.getPoint(1).y,
        p.getPoint(1).z, p.getPoint(2).x, p.getPoint(2).y, p.getPoint(2).z, p.getPoint(3).x,
        p.getPoint(3).y, p.getPoint(3).z);
    EXPECT_EQ(readFile(path),
              "collision poly 3\n"
              "(-1.000000 0.000000 3.000000)\n"
              "(1.000000 0.000000 0.000000)\n"
              "(0.000000 2.500000 0.000000)\n"
              "End Collision Polys\n"
              "New Frame\n"
              "vector (1.000000 2.000000 3.000000) (0.500000 -5.000000 6.000000) "
              "(7.000000 8.000000 9.000000)\n" +
                  bbox);

    // restart empties the file.
    GameVariables::setBool(HashedName("outputObjects"), true);
    // A second outputter on the same path: after restart only the line written after it remains,
    // and the calls made with the switch off add nothing.
    out = RCPtr<GLUTFileOutputter>(new GLUTFileOutputter(path));
    out->endCollisionPolys();
    out->restart();
    out->endCollisionPolys();
    GameVariables::setBool(HashedName("outputObjects"), false);
    out->newFrame();
    out->endCollisionPolys();
    out = RCPtr<GLUTFileOutputter>();
    EXPECT_EQ(readFile(path), "End Collision Polys\n");
}

TEST(GLUTFileOutputter, NoFileUntilTheSwitchIsOn)
{
    // Play with the switch off leaves no debug file; turned on, the next write makes it.
    TempDir dir;
    const std::string path = dir.file("collisions.glut");
    const std::vector<math::Point> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const int32_t triangle[] = {0, 1, 2};
    GameVariables::setBool(HashedName("outputObjects"), false);
    // Opening waits for a write with the switch on, so restart and writes made while it is off
    // create no file.
    RCPtr<GLUTFileOutputter> out(new GLUTFileOutputter(path));
    out->restart();
    out->outputCollisionPoly(triangle, vertices);
    out->endCollisionPolys();
    out->newFrame();
    EXPECT_FALSE(out->isOpen());
    EXPECT_FALSE(std::filesystem::exists(path));
    GameVariables::setBool(HashedName("outputObjects"), true);
    out->newFrame();
    GameVariables::setBool(HashedName("outputObjects"), false);
    out = RCPtr<GLUTFileOutputter>();
    EXPECT_EQ(readFile(path), "New Frame\n");
}

TEST(GLUTFileOutputter, UnopenableFileWritesNothing)
{
    TempDir dir;
    // The folder named missing does not exist, so the file cannot be opened and both writes are
    // skipped.
    RCPtr<GLUTFileOutputter> out(new GLUTFileOutputter(dir.file("missing/collisions.glut")));
    GameVariables::setBool(HashedName("outputObjects"), true);
    out->newFrame();
    out->endCollisionPolys();
    EXPECT_FALSE(out->isOpen());
    GameVariables::setBool(HashedName("outputObjects"), false);
}
