/*
 * Draws the flat shadows. For each group, the modelview is set to the group's world matrix with
 * its height translation zeroed. The room's lights are moved into that grounded frame, and when a
 * light gives a usable direction a shear plus a zero z-scale flattens the group before its faces
 * are drawn. drawFlat walks the group tree and sends each model's raw vertex arrays in the shadow
 * colour, with only the vertex array enabled.
 */
#include "world/Shadow.h"

#include <cmath>

#include "graphics/GLStateCache.h"
#include "graphics/Group.h"
#include "graphics/LightManager.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/Matrix.h"

namespace {

// Below this magnitude the height or the light's z counts as zero, so neither is used as a
// divisor.
constexpr float kLevel = 0.000001f;

// The direction along which the first light of the current room throws the shadow; false
// without a light.
bool firstLightDirection(math::Vector& d)
{
    // Both counts are filled in by getCurrentRoomLights.
    int positional = 0;
    int directional = 0;
    const RoomLightSlot* lights = LightManager::instance().getCurrentRoomLights(positional, directional);
    if (lights == nullptr)
        return false;
    if (positional > 0) {
        // A positional light throws the shadow from its position toward the grounded origin, hence
        // the negated model-space position.
        const float* p = lights->positional.front().modelPosition;
        d = math::Vector(-p[0], -p[1], -p[2]);
        return true;
    }
    if (directional > 0) {
        const float* v = lights->directional.front().modelDirection;
        d = math::Vector(v[0], v[1], v[2]);
        return true;
    }
    return false;
}

} // namespace

void FlatUglyShadow::draw(const std::vector<graphics::Group*>& groups)
{
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    for (graphics::Group* group : groups) {
        // The hierarchy's placement, put down to height 0.
        Matrix4 grounded = group->getWorldMatrix();
        // Zeroing row 2, column 3 removes the z translation. The shadow keeps the x, y and
        // rotation but sits at height 0.
        grounded(2, 3) = 0.0f;
        Matrix4 shown = grounded;
        shown.preMultiply(GLStateCache::getViewMatrix());
        gl.glPushMatrix();
        gl.glMultMatrixf(shown.data());
        // This must run before firstLightDirection, which reads the light data in this grounded
        // frame.
        LightManager::instance().transformLightsToModel(grounded);
        math::Vector d;
        const float h = 2.0f * group->getCollisionBox().halfExtent2;
        if (firstLightDirection(d) && std::fabs(h) >= kLevel && std::fabs(d.z) >= kLevel) {
            // Scales d so that its z becomes -h, then to 40%. Example: d = (1, 0, -2) and h = 4
            // give (2, 0, -4), then (0.8, 0, -1.6). The shear then adds 0.8 / 4 = 0.2 of each
            // vertex's z to its x.
            d = d * (-h / d.z);
            d = d * 0.4f;
            // x and y gain (d.x / h) z and (d.y / h) z, then z goes flat.
            Matrix4 shear;
            shear(0, 2) = d.x / h;
            shear(1, 2) = d.y / h;
            // The matrix specified last applies to vertices first, so each vertex is sheared and
            // then its z is flattened to 0.
            gl.glScalef(1.0f, 1.0f, 0.0f);
            gl.glMultMatrixf(shear.data());
            drawFlat(*group);
        }
        // The pop runs whether or not a shadow was drawn, which restores the matrix for the next
        // group.
        gl.glPopMatrix();
    }
}

void FlatUglyShadow::drawFlat(graphics::Group& group)
{
    // A keyframed group is skipped together with all of its sub-groups.
    if (group.getKeyframeHelper() != nullptr)
        return;
    GLFunctionTable& gl = glTable();
    const GLubyte colour[4] = {mColour.getRed(), mColour.getGreen(), mColour.getBlue(), mColour.getAlpha()};
    for (graphics::Model& model : group.getModels()) {
        if (model.getKeyframeHelper() != nullptr)
            continue;
        gl.glColor4ubv(colour);
        // With only the vertex array enabled, every face takes the single colour set just above.
        GLStateCache::enableClientState(GL_VERTEX_ARRAY);
        GLStateCache::disableClientState(GL_COLOR_ARRAY);
        GLStateCache::disableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glVertexPointer(3, GL_FLOAT, 0, model.getVertices());
        for (int i = 0; i < model.getNumTriangles(); ++i)
            model.getTriangles()[i].draw();
        for (int i = 0; i < model.getNumQuads(); ++i)
            model.getQuads()[i].draw();
        for (int i = 0; i < model.getNumPolygons(); ++i)
            model.getPolygons()[i].draw();
    }
    // Sub-groups are visited even when this group's own models were all skipped.
    for (graphics::Group& sub : group.getSubGroups())
        drawFlat(sub);
}
