#pragma once
// A model recipe: a text file of one command a line ("#" starts a comment), turned into a
// model file and its animation list. Names of groups, meshes and lights are single words,
// each used once, except "AP" (every attach-point set of a model is a mesh of that name);
// PARENT is an earlier group's name or "-" for the file's root; TEXTURE is a texture file
// name or "-" for an invisible mesh (a material without texture).
//
//   group NAME PARENT
//   quad NAME PARENT TEXTURE RU RV  x0 y0 z0  x1 y1 z1  x2 y2 z2  x3 y3 z3  [twosided]
//   tri NAME PARENT TEXTURE  x0 y0 z0  x1 y1 z1  x2 y2 z2
//   box NAME PARENT TEXTURE  x0 y0 z0  x1 y1 z1
//   light NAME PARENT  dx dy dz  r g b
//   move TARGET FRAME  x y z
//   anim NAME START END
//
// Corners run counter-clockwise seen from the front. A quad's texture coordinates are
// (0, 0), (RU, 0), (RU, RV), (0, RV) at its four corners, a triangle's (0, 0), (1, 0),
// (0, 1); "twosided" adds the same face turned round. A box has six outward faces, each
// textured once. A light shines from the direction (dx, dy, dz). "move" adds a key to the
// "Move" channel of a group, mesh or light.

#include <string>
#include <vector>

#include "graphics/CobFileWriter.h"

namespace cobgen {

struct Animation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct BuiltModel {
    std::vector<uint8_t> cob;
    std::vector<Animation> animations;
};

// Builds the model of a recipe's text; false with `error` ("line N: ...") on a bad line.
bool buildModel(const std::string& text, BuiltModel& model, std::string& error);

// The ".anim" text of the animations: "NAME startFrame = S endFrame = E" a line.
std::string animationText(const std::vector<Animation>& animations);

} // namespace cobgen
