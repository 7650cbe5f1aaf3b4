/*
 * Turns a model hierarchy into the flat 2D outline the arena keeps for each room: forEachFace
 * walks every face depth-first, and boundaryLines turns each face's edges into x-y line segments,
 * dropping z.
 */
#include "world/ArenaGeometry.h"

namespace arena {

void forEachFace(graphics::Group& group,
                 const std::function<void(const graphics::BasePoly&, const math::Point* vertices, int count)>& visit)
{
    for (graphics::Model& model : group.getModels()) {
        const math::Point* vertices = model.getVertices();
        const int count = model.getVertexCount();
        for (int i = 0; i < model.getNumTriangles(); ++i)
            visit(model.getTriangles()[i], vertices, count);
        for (int i = 0; i < model.getNumQuads(); ++i)
            visit(model.getQuads()[i], vertices, count);
        for (int i = 0; i < model.getNumPolygons(); ++i)
            visit(model.getPolygons()[i], vertices, count);
    }
    // Sub-groups come after the group's own models, so faces are visited depth-first in model
    // order.
    for (graphics::Group& sub : group.getSubGroups())
        forEachFace(sub, visit);
}

LineSegmentList boundaryLines(graphics::Group& group)
{
    LineSegmentList lines;
    forEachFace(group, [&lines](const graphics::BasePoly& face, const math::Point* vertices, int count) {
        const int n = face.getNumVertices();
        for (int c = 0; c < n; ++c) {
            const uint32_t a = face.getIndex(c);
            // The modulo closes the loop: a triangle with corners 0, 1, 2 gives the edges 0-1, 1-2
            // and 2-0.
            const uint32_t b = face.getIndex((c + 1) % n);
            // A corner outside the model's vertices was reported by the face; skip the edge.
            if (a >= static_cast<uint32_t>(count) || b >= static_cast<uint32_t>(count))
                continue;
            lines.add(LineSegment(vertices[a].x, vertices[a].y, vertices[b].x, vertices[b].y));
        }
    });
    return lines;
}

} // namespace arena
