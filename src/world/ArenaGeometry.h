#pragma once
// Walks over the faces of a model hierarchy for the arena's 2D room geometry.

#include <functional>

#include "collide/LineSegmentList.h"
#include "graphics/Group.h"

namespace arena {

// Every triangle, quad and polygon of every model of the group and, recursively, of its
// sub-groups, in model order, with the model's stored (untransformed) vertices.
void forEachFace(graphics::Group& group,
                 const std::function<void(const graphics::BasePoly&, const math::Point* vertices, int count)>& visit);
// The edges of every face of the hierarchy, in x and y (shared edges appear twice).
LineSegmentList boundaryLines(graphics::Group& group);

} // namespace arena
