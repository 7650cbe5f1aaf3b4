/*
 * Shows a turning 3-D model with a caption: the current slot's vehicle or a chassis brick picked
 * in the holo box, chosen from the events the vehicle screen's decoders recognize. The show
 * methods set mode, model and caption. drawSelf then advances the angle by the clock's frame time
 * and draws under a pushed modelview. In slot mode it also adds the placed components through
 * VehiclePreview::drawComponents.
 */
#include "consoleox/VehiclePIP.h"

#include "consoleox/MatchMaker.h"
#include "consoleox/PreviewDrawing.h"
#include "consoleox/VehicleBrick.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/VehicleScreenManager.h"
#include "consoleui/Alphabet.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"
#include "world/StructureBank.h"

namespace {

constexpr float DEGREES_PER_SECOND = 120.0f;
constexpr float TILT_DEGREES = -155.0f;
constexpr float SCALE_OF_WIDTH = 0.23f;
constexpr int CAPTION_COLOR = 8;

graphics::Structure* structureFor(const std::string& modelName)
{
    return StructureBank::getInstance()->getStructure(modelName);
}

} // namespace

void VehiclePIP::showSlotVehicle(const std::string& chassisModelName, const std::string& vehicleName)
{
    // An empty chassis name sets Nothing, so drawSelf returns at once.
    if (chassisModelName.empty()) {
        mModel = nullptr;
        mCaption.clear();
        mMode = Nothing;
        return;
    }
    mModel = structureFor(chassisModelName);
    mCaption = vehicleName;
    mMode = SlotVehicle;
    // Reset so that a model which fails to load is logged once for each new choice.
    mMissingModelLogged = false;
}

void VehiclePIP::showChassis(const std::string& chassisModelName)
{
    mModel = structureFor(chassisModelName);
    mCaption = "Chassis";
    mMode = Chassis;
    mMissingModelLogged = false;
}

bool VehiclePIP::handleComponentEvent(const event::Event& event)
{
    // The vehicle screen's decoders: a slot's selection also makes that slot current.
    std::string name;
    std::string description;
    VehicleSlot* slot = nullptr;
    VehicleBrick* brick = nullptr;
    if (decodeSlotVehicleSelected(event, name, description, slot)) {
        // Without a current design, the view keeps what it showed.
        if (CSSWiringState* design = MatchMaker::getInstance()->getCurrentCSSWS())
            showSlotVehicle(design->getChassisModelName(), name);
    } else if (decodeVehicleBrickPicked(event, name, description, brick)) {
        showChassis(brick->getChassisModelName());
    } else if (event.type == event::UserVehicleRenamed) {
        // "old name,new name": the caption follows the rename.
        std::vector<std::string> pieces;
        tokenize(event.s, ",", pieces);
        if (pieces.size() >= 2)
            mCaption = pieces[1];
    }
    // Every event is reported as not handled, including the ones acted on.
    return false;
}

void VehiclePIP::drawSelf()
{
    if (mMode == Nothing)
        return;
    // A clock given to setClock is used; otherwise the process-wide clock.
    SlowableClock& clock = mClock != nullptr ? *mClock : *SlowableClock::getInstance();
    // At 120 degrees a second, a 0.05 s frame adds 6 degrees.
    mAngle += DEGREES_PER_SECOND * clock.getGraphicsDeltaT();
    const float radius = mModel != nullptr ? mModel->getBoundingBox().radius : 0.0f;
    // The negated comparison also treats a NaN radius as missing.
    if (mModel == nullptr || !(radius > 0.0f)) {
        // A chassis class can name a model that does not load: nothing to show.
        if (!mMissingModelLogged)
            ErrorLog::error("VehiclePIP::drawSelf(%s): no chassis model to draw (chassisStructure)\n",
                            getName().c_str());
        // Set on every empty frame and cleared only by a show call, so the log gets one line per
        // model.
        mMissingModelLogged = true;
        return;
    }
    GLFunctionTable& gl = glTable();
    const float width = getWidth();
    const float height = getHeight();
    const float alpha = getAlpha();
    GLStateCache::enable(GL_DEPTH_TEST);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // The model is moved to the middle of the width and height in x and z, tilted about x, then
    // spun about its own z by the angle.
    gl.glTranslatef(width / 2.0f, 0.0f, height / 2.0f);
    gl.glRotatef(TILT_DEGREES, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(mAngle, 0.0f, 0.0f, 1.0f);
    // The bounding radius is drawn as 0.23 of the width: a width of 200 and a radius of 10 give
    // scale 4.6, for a drawn radius of 46.
    const float scale = SCALE_OF_WIDTH * width / radius;
    gl.glScalef(scale, scale, scale);
    drawStructureHere(*mModel, alpha);
    if (mMode == SlotVehicle)
        VehiclePreview::drawComponents(alpha);
    const CoordFrame& at = getPosition();
    Alphabet::getInstance().drawText(mCaption, at.position.x + 0.1f * width, at.position.z + height - 0.1f * height,
                                     Color(CAPTION_COLOR), alpha, Alphabet::Medium);
    gl.glPopMatrix();
    GLStateCache::disable(GL_DEPTH_TEST);
}
