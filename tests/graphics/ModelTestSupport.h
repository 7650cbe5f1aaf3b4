#pragma once
// Model-file fixtures written into an untracked asset folder (the asset tree answers such
// paths from the disk), with the texture fixtures of the graphics tests.

#include <string>
#include <vector>

#include "CobWriter.h"
#include "GraphicsTestSupport.h"

namespace gfxtest {

// Writes the file as "cobtest/<name>" and returns that game path.
inline std::string putCob(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string& program = programDirectory();
    assettest::writeFile(program + "/cobtest/" + name, std::string(bytes.begin(), bytes.end()), 100);
    return "cobtest/" + name;
}

// An opaque textured material ("foo.tga" has three bytes per pixel).
inline CobWriter::Mat opaqueMaterial()
{
    CobWriter::Mat m;
    m.texture = "foo.tga";
    return m;
}

} // namespace gfxtest
