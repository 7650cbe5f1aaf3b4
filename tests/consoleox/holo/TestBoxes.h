/*
 * Test helpers that build holo boxes from fixture scripts and read them back as text. FixtureBox
 * fixes its name, frame, size and alpha in its constructor. Its populate fills rows from its file
 * set with logical or physical bricks, chosen by the directory string, then returns whatever
 * sending a content change returns. physicalFixtures supplies five physical script paths, and
 * rowsOf flattens rows into strings that the tests compare.
 */
#pragma once
// A holo box over the fixture's physical or logical parts, placed in the workshop mode: 9
// cells of 800 x 800 console units from (0, 0).

#include "HoloFixture.h"
#include "consoleox/HoloBox.h"
#include "consoleox/LogCompBrick.h"
#include "consoleox/PhysCompBrick.h"

namespace holotest {

class FixtureBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()
    FixtureBox(std::string dir, std::set<std::string> files) : mDir(std::move(dir)), mFiles(std::move(files))
    {
        setName("TestHolo");
        setPosition(CoordFrame(0.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(7200.0f, 800.0f);
        setAlpha(1.0f);
    }
    bool populate(const std::string& text) override
    {
        // Replaces the rows with a default-constructed Rows before filling, so a second populate
        // does not keep rows from an earlier one.
        mAllRows = Rows();
        // Only the exact string "Logical" picks logical bricks; any other directory, empty
        // included, builds PhysCompBrick.
        if (mDir == "Logical") {
            BrickFactoryOf<LogCompBrick> factory;
            populateComponents(mDir, mFiles, factory);
        } else {
            BrickFactoryOf<PhysCompBrick> factory;
            populateComponents(mDir, mFiles, factory);
        }
        return sendContentChange(text);
    }

private:
    std::string mDir;
    std::set<std::string> mFiles;
};

inline std::set<std::string> physicalFixtures()
{
    std::set<std::string> out;
    // For example "FixDrive" becomes "HoloFix/Physical/FixDrive.vmf"; as a std::set the paths come
    // out in sorted order.
    for (const char* name : {"Broken", "FixBlank", "FixDrive", "FixDriveToo", "FixWeapon"})
        out.insert(std::string("HoloFix/Physical/") + name + ".vmf");
    return out;
}

// The box's displayed rows as "Row: brick brick" lines.
inline std::vector<std::string> rowsOf(const HoloBox::Rows& rows)
{
    std::vector<std::string> out;
    // A row with no bricks gives just "Name:" with no trailing space.
    for (int32_t r = 0; r < rows.Count(); ++r) {
        std::string line = rows.nameAt(r) + ":";
        for (const RCPtr<HoloBoxBrick>& brick : rows[r])
            line += " " + brick->getName();
        out.push_back(line);
    }
    return out;
}

} // namespace holotest
