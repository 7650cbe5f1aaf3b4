// Drawing a hierarchy: one matrix load for a structure, a push only for keyframed nodes,
// and the room lights moved back into a node's space after each keyframed child.

#include "graphics/GLStateCache.h"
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
