#pragma once
// Writes the script record classes as class files, so that a test machine can take and
// give frames and points: "Point" and "Vector" (floats x, y, z) and "Position" (location,
// forward, up), each in its own file named after the class, as the class search path finds
// them.

#include <string>

#include "ClassFileBuilder.h"
#include "vm/VmType.h"

namespace vmtest {

// `folder`: a folder of the class search path (e.g. the program directory's "Vehicles").
inline void writeRecordClassFiles(const std::string& folder)
{
    const TypePair kFloat{VMFLOAT, 0};
    for (const char* name : {"Point", "Vector"}) {
        ClassFileBuilder triple;
        triple.defineClass(1, name, 0, {0, 3}, {0, 0})
            .field(0, "x", kFloat)
            .field(1, "y", kFloat)
            .field(2, "z", kFloat);
        triple.writeTo(folder + "/" + name + ".vmf");
    }
    ClassFileBuilder position;
    position.externalClass(1, "Point")
        .externalClass(2, "Vector")
        .defineClass(3, "Position", 0, {0, 3}, {0, 0})
        .field(0, "location", {1, 0})
        .field(1, "forward", {2, 0})
        .field(2, "up", {2, 0});
    position.writeTo(folder + "/Position.vmf");
}

} // namespace vmtest
