// Drawing a hierarchy: one matrix load for a structure, a push only for keyframed nodes,
// and the room lights moved back into a node's space after each keyframed child.

#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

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
    loadModelMatrix(false, mKeyframeHelper.get());
    drawChildren();
    if (mKeyframeHelper)
        glTable().glPopMatrix();
}

void Structure::draw()
{
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    loadModelMatrix(true, getKeyframeHelper());
    drawContents();
    glTable().glPopMatrix();
}

void Structure::drawContents()
{
    drawChildren();
}

void Structure::print(int indent) const
{
    std::string tabs(static_cast<std::size_t>(indent > 0 ? indent : 0), '\t');
    ErrorLog::info("%sStructure: Name: '%s', SubModels: %d, SubGroups: %d\n", tabs.c_str(), getName().c_str(),
                   static_cast<int>(getModels().size()), static_cast<int>(getSubGroups().size()));
    for (const Model& model : getModels())
        model.print(indent + 1);
    for (const Group& group : getSubGroups())
        group.print(indent + 1);
}

} // namespace graphics
