// Drawing a hierarchy: one matrix load for a structure, a push only for keyframed nodes,
// and the room lights moved back into a node's space after each keyframed child.

#include "graphics/GLErrors.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/LightManager.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"

namespace graphics {

void Group::drawChildren()
{
    for (Model& model : mModels) {
        model.draw();
        if (model.getKeyframeHelper())
            LightManager::instance().transformLightsToModel(mWorldMatrix);
    }
    for (Group& group : mSubGroups) {
        group.draw();
        if (group.getKeyframeHelper())
            LightManager::instance().transformLightsToModel(mWorldMatrix);
    }
}

void Group::draw()
{
    if (!mVisible)
        return; // hides the whole subtree
    loadModelMatrix(false);
    drawChildren();
    if (mKeyframeHelper)
        glTable().glPopMatrix();
}

namespace {

// A box without relief is drawn with wide lines, then the width restored.
void drawBox(const OrientedBox& box, bool relief, const Color& reliefColour)
{
    if (relief) {
        drawDebugBox(box, reliefColour);
        return;
    }
    glTable().glLineWidth(5.0f);
    drawDebugBox(box, Color(255, 255, 0));
    glTable().glLineWidth(1.0f);
}

} // namespace

void Model::drawDebugBox() const
{
    drawBox(mCollisionBox, mHasRelief, Color(0, 255, 0));
}

void Group::drawDebugBoxes() const
{
    drawBox(mCollisionBox, mHasRelief, Color(0, 0, 255));
    if (mHasRelief)
        printGLErrors("graphics/Group line 1");
    for (const Model& model : mModels) {
        model.drawDebugBox();
        printGLErrors("graphics/Group line 2");
    }
    for (const Group& group : mSubGroups) {
        group.drawDebugBoxes();
        printGLErrors("graphics/Group line 3");
    }
}

void Structure::draw()
{
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    loadModelMatrix(true);
    drawContents();
    glTable().glPopMatrix();
}

void Structure::drawContents()
{
    drawChildren();
}

void Structure::print(int indent) const
{
    printTree("Structure", indent);
}

} // namespace graphics
