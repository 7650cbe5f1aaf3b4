/*
 * Owns the console's 3D model as a lazily made singleton held in a manager slot. load parses the
 * model file into a Structure, then activates its animations. draw sets a projection from the
 * world camera and an identity view, places the structure at a fixed eye-space frame in light room
 * -1, and restores the modelview matrix afterwards. Animation calls forward to the structure and
 * report false or do nothing when no structure exists.
 */
#include "consoleox/ConsoleModel.h"

#include "camera/Camera.h"
#include "graphics/GLStateCache.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "util/ManagerSlot.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "world/World.h"

ConsoleModel& ConsoleModel::getInstance()
{
    // The slot's ShutdownStage::Workshop decides when the model is destroyed; the model is loaded
    // only on the call that creates it.
    std::unique_ptr<ConsoleModel>& model = util::managerSlot<ConsoleModel, ShutdownStage::Workshop>();
    if (!model) {
        model = std::make_unique<ConsoleModel>();
        model->load();
    }
    return *model;
}

ConsoleModel::ConsoleModel() = default;
ConsoleModel::~ConsoleModel() = default;

void ConsoleModel::load()
{
    mStructure = std::make_unique<graphics::Structure>();
    LightManager& lights = LightManager::instance();
    // Parsing runs between turning the room override on with room -1 and turning it off again.
    lights.setRoomOverride(true, -1);
    // A model that fails to load leaves what the loader made; the toggler copes with
    // missing animations.
    Parser::load(fileName, *mStructure, nullptr);
    lights.setRoomOverride(false, -1);
    // Animations are activated even when parsing failed, on whatever the loader left in the
    // structure.
    mStructure->activateAnimations();
}

void ConsoleModel::draw()
{
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    World::getInstance()->getCamera().applyProjection();
    // An identity view matrix means the frame below is read in eye coordinates, so camera movement
    // does not move the model.
    GLStateCache::setViewMatrix(Matrix4(), 0.0f, 0.0f, 0.0f);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    // The push here and the pop at the end keep the caller's modelview matrix intact.
    gl.glPushMatrix();
    gl.glLoadIdentity();
    if (mStructure) {
        // In eye coordinates: 12.4913 ahead, a little up and to the side, facing along x.
        const CoordFrame frame(math::Point(0.1f, 0.13f, -12.4913f), math::Vector(1, 0, 0), math::Vector(0, 1, 0));
        mStructure->setCoordFrame(frame);
        // Light room -1 is made current before drawing, so the model is lit by the console's own
        // lights.
        LightManager::instance().setCurrentRoom(-1);
        mStructure->draw();
    }
    // The mode is set to modelview again before the pop, so the pop acts on that stack.
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

// Short-circuits to false when no structure exists, just as when the name is unknown.
bool ConsoleModel::playAnimation(const std::string& name) { return mStructure && mStructure->playAnimation(name); }

bool ConsoleModel::isAnimationFinished(const std::string& name) const
{
    return mStructure && mStructure->isAnimationFinished(name);
}

void ConsoleModel::stopAnimation()
{
    if (mStructure && mStructure->getKeyframeHelper() != nullptr)
        mStructure->getKeyframeHelper()->stopAnimation();
}
