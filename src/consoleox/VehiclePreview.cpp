/*
 * Draws the current design's chassis and placed components. The modelview is built from the grid's
 * scale, the preview's own scale and offset, and, during a right-button drag, a tilt taken from
 * the accumulated mouse motion. The grid is a member that shares the preview's position, size and
 * alpha through the overridden setters. Lookups of the grid's name resolve to the preview, which
 * routes left-button events on to it. The chassis model comes from PlacementLinks' current state
 * and is cached by model name.
 */
#include "consoleox/VehiclePreview.h"

#include <numbers>

#include "attachgrid/PhysicalProxy.h"
#include "consoleox/PlacementLinks.h"
#include "consoleox/PreviewDrawing.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "platforms/Mouse.h"
#include "util/ErrorLog.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "wiring/WiringState.h"
#include "world/StructureBank.h"

namespace {

// Radians of tilt per console unit the mouse moved while rotating.
constexpr float ROLL_PER_UNIT = 2.0f * std::numbers::pi_v<float> * 0.00015f;
// At these rates, 1000 console units of motion give about 0.94 radians of roll and 1.26 radians of
// pitch.
constexpr float PITCH_PER_UNIT = 2.0f * std::numbers::pi_v<float> * 0.0002f;

} // namespace

VehiclePreview::VehiclePreview(float size) : mGrid(size)
{
    // The grid is a member: counted pointers to it (a drag cursor's) must never delete it.
    mGrid.addRef();
}

void VehiclePreview::setPosition(const CoordFrame& frame)
{
    ConsoleComponent::setPosition(frame);
    mGrid.setPosition(frame);
}

void VehiclePreview::setSize(float width, float height)
{
    ConsoleComponent::setSize(width, height);
    mGrid.setSize(width, height);
}

void VehiclePreview::setAlpha(float alpha)
{
    ConsoleComponent::setAlpha(alpha);
    mGrid.setAlpha(alpha);
}

ConsoleComponent* VehiclePreview::componentWithName(const std::string& name)
{
    // The grid's name compared here: the base already reports an empty name once.
    if (ConsoleComponent::componentWithName(name) != nullptr || componentNamesMatch(name, mGrid.getName()))
        return this;
    return nullptr;
}

std::string VehiclePreview::componentNameAt(float x, float y)
{
    // Over the chassis, the preview's own name lets right drags start a rotation; elsewhere the
    // grid names its own part.
    return isOverChassis(x, y) ? getName() : mGrid.componentNameAt(x, y);
}

graphics::Structure* VehiclePreview::getChassisStructure()
{
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr || state->getChassisModelName().empty())
        return nullptr;
    const std::string& name = state->getChassisModelName();
    // A model that cannot be loaded is not read again every frame.
    if (name != mChassisModelName) {
        // The name is stored before the lookup, so a null result is also kept until the name
        // changes.
        mChassisModelName = name;
        mChassis = StructureBank::getInstance()->getStructure(name);
    }
    return mChassis;
}

bool VehiclePreview::isOverChassis(float x, float z)
{
    graphics::Structure* chassis = getChassisStructure();
    if (chassis == nullptr)
        return false;
    const math::Point& corner = getPosition().position;
    const float s = mGrid.getScale();
    // Console x maps to model -Y and console z to model -X, measured from the preview's corner in
    // grid scale: with corner (100, 50), scale 2 and point (120, 70), the model point tested is
    // (-10, -10).
    return chassis->containsPointXY(-(z - corner.z) / s, -(x - corner.x) / s);
}

// Drawing ---------------------------------------------------------------------------------

void VehiclePreview::drawSelf()
{
    drawVehicle();
    // The grid is drawn on top of the vehicle; it is hidden during a tilt or after
    // setShowGrid(false).
    if (!mRotating && mShowGrid)
        mGrid.drawSelf();
}

void VehiclePreview::drawVehicle()
{
    graphics::Structure* chassis = getChassisStructure();
    if (chassis == nullptr)
        return;
    GLFunctionTable& gl = glTable();
    // The chassis' depth squeezed into the console's depth range; a chassis without length
    // (a broken model) is drawn unsqueezed.
    const float e0 = chassis->getBoundingBox().halfExtent0;
    if (e0 > 0.0f)
        gl.glScalef(1.0f, 1200.0f / (4.0f * e0), 1.0f);

    // Only x and z are scaled; the preview's own scale multiplies the grid's.
    const float s = mGrid.getScale() * mScale;
    GLStateCache::enable(GL_DEPTH_TEST);
    gl.glPushMatrix();
    gl.glScalef(s, 1.0f, s);
    rotateModelIntoConsole();
    // The offset shifts the model in its own coordinates, after the turn into the console.
    gl.glTranslatef(-mOffsetX, -mOffsetY, 0.0f);
    // The tilt is applied only while rotating, so ending the drag drops it at the next frame.
    if (mRotating) {
        CoordFrame tilt;
        tilt.roll(ROLL_PER_UNIT * mRotationX);
        tilt.pitch(PITCH_PER_UNIT * mRotationY);
        // Tilted about the middle of the chassis' height.
        const float h = chassis->getBoundingBox().halfExtent2;
        gl.glTranslatef(0.0f, 0.0f, h);
        const Matrix4 matrix(tilt);
        gl.glMultMatrixf(matrix.data());
        gl.glTranslatef(0.0f, 0.0f, -h);
    }
    drawStructureHere(*chassis, getAlpha());
    drawComponents(getAlpha());
    gl.glPopMatrix();
    GLStateCache::disable(GL_DEPTH_TEST);
}

void VehiclePreview::drawComponents(float alpha)
{
    CSSWiringState* state = PlacementLinks::get().currentState();
    if (state == nullptr)
        return;
    GLFunctionTable& gl = glTable();
    StructureBank* bank = StructureBank::getInstance();
    const int32_t count = state->getNumPhysicalProxies();
    for (int32_t i = 0; i < count; ++i) {
        const PhysicalProxy* component = state->getPhysicalProxy(i);
        // A missing proxy is logged and skipped; a model that does not load is skipped without a
        // report.
        if (component == nullptr) {
            ErrorLog::error("VehiclePreview::drawComponents(): no component %d of %d.\n", i, count);
            continue;
        }
        graphics::Structure* model = bank->getStructure(component->getModelName());
        if (model == nullptr)
            continue;
        gl.glPushMatrix();
        // Each component sits at its x, y and height on the chassis and is turned to its facing.
        gl.glTranslatef(component->getX(), component->getY(), component->getHeight());
        rotateToFacing(*component);
        drawStructureHere(*model, alpha);
        gl.glPopMatrix();
    }
}

// Events ----------------------------------------------------------------------------------

bool VehiclePreview::handleComponentEvent(const event::Event& e)
{
    // The target is the preview or, through componentWithName, the grid. Left-button events are
    // retargeted to the grid's name and consumed here.
    if (isNamed(e.target)) {
        switch (e.type) {
        case event::MouseDownLeft:
        case event::MouseDragLeftStart:
        case event::MouseDragLeftQueryDrop:
        case event::MouseDragLeftComplete:
        case event::MouseDragLeftCancel: {
            event::Event forGrid = e;
            forGrid.target = mGrid.getName();
            mGrid.handleComponentEvent(forGrid);
            return true;
        }
        case event::MouseDragRightStart:
            startRotation(e);
            return true;
        case event::MouseDragRightQueryDrop:
            rotate(e);
            return true;
        case event::MouseDownRight:
        case event::MouseDragRightComplete:
        case event::MouseDragRightCancel:
            // These end a rotation in progress; otherwise they fall through to the grid.
            if (mRotating) {
                endRotation();
                return true;
            }
            break;
        default: break;
        }
        return mGrid.handleComponentEvent(e);
    }
    // Moves aimed anywhere drive the rotation, since the pointer is only put back after each move.
    if (e.type == event::MouseMove) {
        if (mRotating)
            rotate(e);
        else
            mGrid.onMouseMove(e);
    } else if (e.type == event::HelpToggle && mRotating) {
        endRotation();
    }
    // Every event not aimed at the preview also reaches the grid.
    return mGrid.handleComponentEvent(e);
}

void VehiclePreview::startRotation(const event::Event& e)
{
    mRotating = true;
    event::EventQueue::post(event::Event(event::VehiclePreviewRotationStartUI));
    // The start stays in pixels for putting the mouse back; only the last point is converted to
    // console units.
    mRotationStartX = static_cast<float>(e.x);
    mRotationStartY = static_cast<float>(e.y);
    mLastX = mRotationStartX;
    mLastY = mRotationStartY;
    pixelToConsole(mLastX, mLastY);
    mRotationX = 0.0f;
    mRotationY = 0.0f;
    DragHelper::getInstance().startValidDrag(getName(), event::Event(event::Nop));
}

void VehiclePreview::endRotation()
{
    // The accumulated rotation stays readable until the next start zeroes it.
    mRotating = false;
    event::EventQueue::post(event::Event(event::VehiclePreviewRotationEndUI));
}

void VehiclePreview::rotate(const event::Event& e)
{
    if (!mRotating)
        return;
    float x = static_cast<float>(e.x);
    float y = static_cast<float>(e.y);
    pixelToConsole(x, y);
    // mLast stays fixed and the pointer returns after each move, so a move landing 5 console units
    // right of the start adds 5 to mRotationX.
    mRotationX += x - mLastX;
    mRotationY += y - mLastY;
    // The pointer goes back to where the rotation began, so the last point stays the
    // reference and the mouse never leaves the preview.
    Mouse* mouse = Mouse::getInstance();
    mouse->setX(static_cast<int32_t>(mRotationStartX));
    mouse->setY(static_cast<int32_t>(mRotationStartY));
}
