/*
 * Keeps translucent models in three parallel vectors (model pointer, light room, modelview
 * matrix). queueAlphaModel appends to all three together, and drawQueuedAlphaModels replays them
 * by the same index. Drawing and clearing both empty all three vectors and reset blendingActive.
 * The queue holds raw pointers, so each queued model must outlive the next draw or clear.
 */
#include "graphics/AlphaQueue.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace graphics {

bool blendingActive = false;

namespace {

struct Queue {
    std::vector<QueuedAlphaModel*> models;
    std::vector<int> rooms;
    std::vector<std::array<GLfloat, 16>> matrices;
};

Queue& queue()
{
    static Queue q;
    return q;
}

ModelLights*& lights()
{
    static ModelLights* installed = nullptr;
    return installed;
}

bool drawAlphaGeometry()
{
    bool on = true;
    try {
        static const HashedName name("drawAlphaGeometry");
        // A variable that was never set throws domain_error. That logs an error and skips drawing
        // for the frame; the queue is still emptied.
        GameVariables::getBool(name, on);
    } catch (const std::domain_error&) {
        ErrorLog::error("drawQueuedAlphaModels: the variable drawAlphaGeometry is not set\n");
        return false;
    }
    return on;
}

} // namespace

void setModelLights(ModelLights* installed) { lights() = installed; }
ModelLights* modelLights() { return lights(); }

void queueAlphaModel(QueuedAlphaModel* model)
{
    Queue& q = queue();
    q.models.push_back(model);
    q.rooms.push_back(lights() != nullptr ? lights()->getCurrentRoom() : -1);
    q.matrices.emplace_back();
    // The modelview matrix of this moment is stored so that the deferred draw places the model
    // where it was met.
    glTable().glGetFloatv(GL_MODELVIEW_MATRIX, q.matrices.back().data());
}

void drawQueuedAlphaModels()
{
    Queue& q = queue();
    if (drawAlphaGeometry()) {
        // Set before the loop so each model's draw renders at once instead of queueing itself
        // again.
        blendingActive = true;
        GLFunctionTable& gl = glTable();
        GLStateCache::setMatrixMode(GL_MODELVIEW);
        // The push and pop keep the loaded matrices from leaving the modelview changed.
        gl.glPushMatrix();
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (std::size_t i = 0; i < q.models.size(); ++i) {
            // Blending is re-enabled before every model, so whatever the previous draw left,
            // blending is on for the next.
            GLStateCache::enable(GL_BLEND);
            if (lights() != nullptr)
                lights()->setCurrentRoom(q.rooms[i]);
            gl.glLoadMatrixf(q.matrices[i].data());
            if (lights() != nullptr)
                lights()->transformLightsToModel(q.models[i]->getWorldMatrix());
            q.models[i]->draw();
        }
        gl.glPopMatrix();
        GLStateCache::disable(GL_BLEND);
    }
    clearQueuedAlphaModels();
}

void clearQueuedAlphaModels()
{
    Queue& q = queue();
    q.models.clear();
    q.rooms.clear();
    q.matrices.clear();
    blendingActive = false;
}

std::size_t queuedAlphaModelCount() { return queue().models.size(); }

} // namespace graphics
