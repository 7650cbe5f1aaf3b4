#pragma once
// The deferred queue of translucent models: met during the opaque pass, a translucent
// model queues itself with the GL modelview matrix and light room of that moment, and the
// whole queue is drawn with blending after all opaque geometry, once per frame.

#include <cstddef>

#include "util/math/Matrix.h"

namespace graphics {

// What the queue needs of a model: its world matrix and its draw operation, which draws
// at once while `blendingActive` is set.
class QueuedAlphaModel {
public:
    virtual ~QueuedAlphaModel() = default;
    virtual Matrix4 getWorldMatrix() const = 0;
    virtual void draw() = 0;
};

// What model drawing needs of the light manager (the current room, the lights moved into
// a model's space); none installed: rooms stay -1 and lights are left alone.
class ModelLights {
public:
    virtual ~ModelLights() = default;
    virtual int getCurrentRoom() = 0;
    virtual void setCurrentRoom(int room) = 0;
    virtual void transformLightsToModel(const Matrix4& worldMatrix) = 0;
};
void setModelLights(ModelLights* lights);
ModelLights* modelLights();

// Set while queued models are drawn and while any other pass draws translucent models
// immediately (console 2-D pass, cursor model).
extern bool blendingActive;

void queueAlphaModel(QueuedAlphaModel* model);
// Draws the queue in queue order when the named bool "drawAlphaGeometry" is set, then
// empties it.
void drawQueuedAlphaModels();
// Empties the queue undrawn (frames drawn with alpha drawing switched off).
void clearQueuedAlphaModels();
std::size_t queuedAlphaModelCount();

} // namespace graphics
