/*
 * Builds view-clipping volumes from four side planes meeting at an eye point, plus a front plane
 * for camera volumes, and uses them to cull scene data. One constructor builds a volume from a
 * camera frame and two fields of view, another from a one-quad portal model seen from a viewer.
 * Each constructor then logs whether a sample point lies inside. The intersection tests feed
 * markGroupVisibility and markModelVisibility, which walk a group tree, set visible flags and
 * rewrite each model's triangle and quad index lists to keep only faces not wholly outside one
 * plane. draw renders the volume's edges and normals in its colours for debugging.
 */
#include "graphics/ClipVolume.h"

#include <cmath>

#include "graphics/GLStateCache.h"
#include "graphics/Group.h"
#include "graphics/Model.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace graphics {

namespace {

float dotPoint(const math::Vector& n, const math::Point& p) { return n.x * p.x + n.y * p.y + n.z * p.z; }

// With d = -n·p, the point p satisfies n·p + d = 0, so the plane passes through it.
Plane planeThrough(const math::Vector& normal, const math::Point& p) { return Plane(normal, -dotPoint(normal, p)); }

// 4-bit outcode of a point: bit 3 outside left, 2 right, 1 bottom, 0 top.
unsigned outcode(const ClipVolume& v, const math::Point& p)
{
    // The front plane is not part of the code. A face is hidden only when all its corners share a
    // set bit, meaning all lie outside the same side plane: codes 8 and 9 AND to 8, which hides
    // the face, while 8 and 4 AND to 0, which keeps it.
    return (v.left.isInFront(p) ? 0u : 8u) | (v.right.isInFront(p) ? 0u : 4u) |
           (v.bottom.isInFront(p) ? 0u : 2u) | (v.top.isInFront(p) ? 0u : 1u);
}

// Each volume gets one colour per side. Camera volumes run from red to yellow and portal volumes
// from blue to cyan; draw uses them for the four side triangles or edges and the four normals.
constexpr float kCameraColours[4][3] = {{1, 0, 0}, {1, 0.3f, 0}, {1, 0.7f, 0}, {1, 1, 0}};
constexpr float kPortalColours[4][3] = {{0, 0, 1}, {0, 0.3f, 1}, {0, 0.7f, 1}, {0, 1, 1}};

} // namespace

Plane::Plane(const math::Point& a, const math::Point& b, const math::Point& c)
{
    // The normal follows the right-hand rule over a→b→c, and d puts a on the plane.
    normal = cross(b - a, c - a);
    normal.normalizeSafe();
    d = -dotPoint(normal, a);
}

Plane::Plane(const math::Vector& n, float distance)
{
    math::Vector v = n;
    float length = v.length();
    // A normal shorter than 1e-6 is replaced by +x with a logged error. Normal and distance are
    // both divided by the length, so (2,0,0) with 4 becomes (1,0,0) with 2.
    if (length <= 1e-6f) {
        ErrorLog::error("Plane::Plane(Vector, Float): Normal is too small (degenerate?)...setting vector to East.  "
                        "FIX ME!\n");
        v = math::Vector(1.0f, 0.0f, 0.0f);
        length = 1.0f;
    }
    d = distance / length;
    normal = v / length;
}

ClipVolume::ClipVolume() = default;

ClipVolume& ClipVolume::operator=(const ClipVolume& other)
{
    if (this != &other) {
        top = other.top;
        bottom = other.bottom;
        left = other.left;
        right = other.right;
        eye = other.eye;
        setColours(other.colours);
    }
    return *this;
}

void ClipVolume::setColours(const float (&rgb)[4][3])
{
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            colours[i][c] = rgb[i][c];
}

ClipVolume::ClipVolume(const CoordFrame& view, float fieldOfView, float horizontalFieldOfView)
{
    eye = view.position;
    const math::Vector f = view.forward;
    const math::Vector u = view.up;
    const math::Vector l = cross(u, f);
    const float v = degToRad(fieldOfView) * 0.5f;
    const float h = degToRad(horizontalFieldOfView) * 0.5f;

    // Each side normal starts perpendicular to the view direction and is turned by half the
    // matching field of view about the other axis. The four side planes and the front plane all
    // pass through the eye. A 90° vertical field gives a 45° turn for top and bottom.
    math::Vector topNormal = -u;
    l.rotateVector(topNormal, -v);
    math::Vector bottomNormal = u;
    l.rotateVector(bottomNormal, v);
    math::Vector leftNormal = -l;
    u.rotateVector(leftNormal, h);
    math::Vector rightNormal = l;
    u.rotateVector(rightNormal, -h);
    top = planeThrough(topNormal, eye);
    bottom = planeThrough(bottomNormal, eye);
    left = planeThrough(leftNormal, eye);
    right = planeThrough(rightNormal, eye);
    // The front plane has the view direction as its normal, so points behind the eye fail
    // containsPoint and intersectsBox.
    front = planeThrough(f, eye);
    frontEnabled = true;
    setColours(kCameraColours);

    // A point one unit straight ahead is expected inside. logSelfTest records 1 or 0 for it.
    math::Point ahead = eye;
    ahead += f;
    logSelfTest("ClipVolume generated from camera: this should be 1: %d.\n", ahead);
}

ClipVolume::ClipVolume(const ClipVolume& /*parent*/, Model& portal, const math::Point& viewer)
{
    eye = viewer;
    setColours(kPortalColours);
    // A portal without exactly one quad is logged, and the volume keeps only the eye and the
    // colours set above.
    if (portal.getNumQuads() != 1) {
        ErrorLog::error("ClipVolume::ClipVolume: Invalid portal '%s' did not contain one and only one quad.\n",
                        portal.getName().c_str());
        return;
    }
    const QuadStruct& quad = portal.getQuads()[0];
    const math::Point* vertices = portal.getVertices();
    const math::Point c[4] = {vertices[quad.getIndex(0)], vertices[quad.getIndex(1)], vertices[quad.getIndex(2)],
                              vertices[quad.getIndex(3)]};
    // Seen from behind the stored normal the edge planes turn the other way round; a normal
    // against the corners' winding leaves them all facing out.
    const float s = dot(c[0] - eye, quad.mNormal) > 0.0f ? -1.0f : 1.0f;
    Plane edge[4];
    for (int i = 0; i < 4; ++i) {
        // The plane passes through the eye and both ends of edge i→i+1, since its normal is
        // perpendicular to both corner directions. The edges are 0-1, 1-2, 2-3 and 3-0.
        const math::Vector n = cross(c[i] - eye, c[(i + 1) % 4] - eye) * -s;
        edge[i] = planeThrough(n, eye);
    }
    // Which edge is top, bottom, left or right only names the planes (debug colours and lines).
    const bool firstHorizontal = std::fabs(c[0].y - c[1].y) + std::fabs(c[0].x - c[1].x) >= 0.0001f;
    // When corners 0 and 1 differ in x or y by a summed 0.0001 or more, edges 0 and 2 form the
    // horizontal pair; otherwise edges 1 and 3 do.
    const int a = firstHorizontal ? 0 : 1; // one of the horizontal pair
    const int b = a + 2;
    // The horizontal edge whose two corners have the larger summed z becomes top. The two
    // remaining edges are the sides, swapped by s.
    const bool aUpper = c[a].z + c[(a + 1) % 4].z > c[b].z + c[(b + 1) % 4].z;
    top = edge[aUpper ? a : b];
    bottom = edge[aUpper ? b : a];
    const int sideA = (a + 1) % 4;
    const int sideB = (a + 3) % 4;
    left = edge[s < 0.0f ? sideA : sideB];
    right = edge[s < 0.0f ? sideB : sideA];

    // The centre is the average of the four corners; it is used only as the logged test point.
    math::Point centre = c[0];
    centre += math::Vector(c[1].x + c[2].x + c[3].x, c[1].y + c[2].y + c[3].y, c[1].z + c[2].z + c[3].z);
    centre *= 0.25f;
    logSelfTest("ClipVolume generated from portal: this should be 1: %d.\n", centre);
}

// `what` is the format string and receives 1 or 0. On failure the four side planes are logged one
// by one; the front plane is not.
void ClipVolume::logSelfTest(const char* what, const math::Point& p) const
{
    const bool inside = containsPoint(p);
    ErrorLog::info(what, inside ? 1 : 0);
    if (inside)
        return;
    ErrorLog::info("leftPlane: %d\n", left.isInFront(p) ? 1 : 0);
    ErrorLog::info("rightPlane: %d\n", right.isInFront(p) ? 1 : 0);
    ErrorLog::info("topPlane: %d\n", top.isInFront(p) ? 1 : 0);
    ErrorLog::info("bottomPlane: %d\n", bottom.isInFront(p) ? 1 : 0);
}

bool ClipVolume::containsPoint(const math::Point& p) const
{
    return (!frontEnabled || front.isInFront(p)) && left.isInFront(p) && right.isInFront(p) && top.isInFront(p) &&
           bottom.isInFront(p);
}

// A sphere is rejected only when its centre lies at least `radius` behind one side plane: a
// distance of -3 with radius 2 gives -1 and fails. The front plane is not tested, and spheres near
// the corners outside can still pass.
bool ClipVolume::intersectsSphere(const math::Point& centre, float radius) const
{
    return left.signedDistance(centre) + radius > 0.0f && right.signedDistance(centre) + radius > 0.0f &&
           top.signedDistance(centre) + radius > 0.0f && bottom.signedDistance(centre) + radius > 0.0f;
}

// A box is rejected only when all eight corners fail one plane. A box outside two planes at once,
// past a corner, still counts as intersecting.
bool ClipVolume::intersectsBox(const OrientedBox& box) const
{
    math::Point corners[8];
    for (int i = 0; i < 8; ++i)
        box.getCorner(i, corners[i]);
    auto anyInFront = [&corners](const Plane& plane) {
        for (const math::Point& c : corners)
            if (plane.isInFront(c))
                return true;
        return false;
    };
    return (!frontEnabled || anyInFront(front)) && anyInFront(left) && anyInFront(right) && anyInFront(top) &&
           anyInFront(bottom);
}

// The same per-plane rejection as intersectsBox, over four corners, with the front plane tried
// first.
bool ClipVolume::intersectsQuad(const math::Point& c0, const math::Point& c1, const math::Point& c2,
                                const math::Point& c3) const
{
    auto allOutside = [&](const Plane& plane) {
        return !plane.isInFront(c0) && !plane.isInFront(c1) && !plane.isInFront(c2) && !plane.isInFront(c3);
    };
    if (frontEnabled && allOutside(front))
        return false;
    return !allOutside(left) && !allOutside(right) && !allOutside(bottom) && !allOutside(top);
}

void ClipVolume::markGroupVisibility(Group& group, bool forced) const
{
    // A keyframe helper, or an ancestor that had one, makes the whole subtree visible without
    // testing its boxes.
    if (forced || group.getKeyframeHelper() != nullptr) {
        forced = true;
    } else if (!intersectsBox(group.getCollisionBox())) {
        group.setVisible(false);
        // Descendants of a culled group are not visited and keep the flags they had.
        return; // drawing skips the whole subtree
    }
    group.setVisible(true);
    for (Group& sub : group.getSubGroups())
        markGroupVisibility(sub, forced);
    for (Model& model : group.getModels())
        markModelVisibility(model, forced);
}

void ClipVolume::markModelVisibility(Model& model, bool forced) const
{
    const int triangles = model.getNumTriangles();
    const int quads = model.getNumQuads();
    TriStruct* tris = model.getTriangles();
    QuadStruct* quadFaces = model.getQuads();
    PolyStruct* polygons = model.getPolygons();
    uint32_t* triIndices = model.getTriangleIndexList();
    uint32_t* quadIndices = model.getQuadIndexList();
    // On the forced path every face is unhidden and copied into the index lists in order, so the
    // counts are 3× triangles and 4× quads.
    if (forced || model.getKeyframeHelper() != nullptr) {
        model.setVisible(true);
        for (int i = 0; i < triangles; ++i) {
            tris[i].mHidden = 0;
            for (int c = 0; c < 3; ++c)
                triIndices[3 * i + c] = tris[i].mIndices[c];
        }
        model.setTriangleIndexCount(3 * triangles);
        for (int i = 0; i < quads; ++i) {
            quadFaces[i].mHidden = 0;
            for (int c = 0; c < 4; ++c)
                quadIndices[4 * i + c] = quadFaces[i].mIndices[c];
        }
        model.setQuadIndexCount(4 * quads);
        for (int i = 0; i < model.getNumPolygons(); ++i)
            polygons[i].mHidden = 0;
        return;
    }
    // A culled model keeps its previous index lists and face flags; only its visible flag changes.
    if (!intersectsBox(model.getCollisionBox())) {
        model.setVisible(false);
        return;
    }
    model.setVisible(true);
    const math::Point* vertices = model.getVertices();
    const int vertexCount = model.getVertexCount();
    auto code = [&](uint32_t index) {
        // An index at or past the vertex count gets code 0 and counts as inside, so that corner
        // alone keeps its face from being hidden.
        return index < static_cast<uint32_t>(vertexCount) ? outcode(*this, vertices[index]) : 0u;
    };
    int written = 0;
    for (int i = 0; i < triangles; ++i) {
        const uint32_t* corner = tris[i].mIndices;
        tris[i].mHidden = (code(corner[0]) & code(corner[1]) & code(corner[2])) != 0;
        if (!tris[i].mHidden)
            for (int c = 0; c < 3; ++c)
                triIndices[written++] = corner[c];
    }
    // Kept triangles are packed to the front, so with 10 triangles of which 2 are hidden, the
    // count is 24.
    model.setTriangleIndexCount(written);
    written = 0;
    for (int i = 0; i < quads; ++i) {
        const uint32_t* corner = quadFaces[i].mIndices;
        quadFaces[i].mHidden = (code(corner[0]) & code(corner[1]) & code(corner[2]) & code(corner[3])) != 0;
        if (!quadFaces[i].mHidden)
            for (int c = 0; c < 4; ++c)
                quadIndices[written++] = corner[c];
    }
    model.setQuadIndexCount(written);
    for (int i = 0; i < model.getNumPolygons(); ++i) {
        PolyStruct& poly = polygons[i];
        // Polygons get only a hidden flag, with no index list. One with no indices keeps its old
        // flag.
        if (poly.mNumIndices == 0)
            continue;
        // The AND starts with all four bits set, so a polygon is hidden only when every corner
        // lies outside one shared plane.
        unsigned all = 0xF;
        for (int c = 0; c < poly.mNumIndices; ++c)
            all &= code(poly.mIndices[c]);
        poly.mHidden = all != 0;
    }
}

void ClipVolume::draw(bool fill) const
{
    // Adjacent planes meet along a line through the eye; their cross product gives its direction.
    // Each corner is placed 50 units along that line.
    const Plane* planes[4][2] = {{&left, &top}, {&top, &right}, {&right, &bottom}, {&bottom, &left}};
    math::Point corner[4];
    for (int i = 0; i < 4; ++i) {
        math::Vector dir = cross(planes[i][0]->normal, planes[i][1]->normal);
        dir.normalizeSafe();
        corner[i] = eye;
        corner[i] += dir * 50.0f;
    }
    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_BLEND);
    GLStateCache::disable(GL_TEXTURE_2D);
    auto vertex = [&gl](const math::Point& p) { gl.glVertex3f(p.x, p.y, p.z); };
    if (fill) {
        gl.glBegin(GL_TRIANGLES);
        for (int i = 0; i < 4; ++i) {
            gl.glColor3f(colours[i][0], colours[i][1], colours[i][2]);
            vertex(eye);
            vertex(corner[i]);
            vertex(corner[(i + 1) % 4]);
        }
        gl.glEnd();
    } else {
        gl.glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            gl.glColor3f(colours[i][0], colours[i][1], colours[i][2]);
            vertex(eye);
            vertex(corner[i]);
        }
        gl.glColor3f(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < 4; ++i) {
            vertex(corner[i]);
            vertex(corner[(i + 1) % 4]);
        }
        gl.glEnd();
    }
    // The attribute push keeps the width of 3 used for the normals from leaking into later line
    // drawing.
    gl.glPushAttrib(GL_LINE_BIT);
    gl.glLineWidth(3.0f);
    gl.glBegin(GL_LINES);
    // Rim edge i runs from corner i to corner i+1 and lies on one plane: edge 0, between left∩top
    // and top∩right, is on top. Each normal is drawn 10 units long from its edge's midpoint.
    const Plane* normals[4] = {&top, &right, &bottom, &left};
    for (int i = 0; i < 4; ++i) {
        gl.glColor3f(colours[i][0], colours[i][1], colours[i][2]);
        math::Point middle = corner[i];
        // Subtracting the origin turns the corner into a vector so it can be added to a point.
        middle += corner[(i + 1) % 4] - math::Point();
        middle *= 0.5f;
        math::Point tip = middle;
        tip += normals[i]->normal * 10.0f;
        vertex(middle);
        vertex(tip);
    }
    gl.glEnd();
    gl.glPopAttrib();
    // Texturing is switched back on, but blending stays disabled after the draw.
    GLStateCache::enable(GL_TEXTURE_2D);
}

} // namespace graphics
