/*
 * Base of the items a holo box shows. It holds the path and script proxy of one class, plus the
 * class name and description read from that class's machine. By default it draws as a flat square,
 * green or yellow when pressed, scaled by the box. A left press toggles the pressed state without
 * consuming the event. Legality is asked of the scenario manager under the class name. Static
 * helpers split a selection event into title, body and numbers.
 */
#include "consoleox/HoloBoxBrick.h"

#include "attachgrid/ComponentProxy.h"
#include "consoleox/ScenarioScreenManager.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/Qelfunc.h"
#include "vm/VMProxy.h"

// Built on first use and shared by every caller.
const std::string& HoloBoxBrick::brickPrefix()
{
    static const std::string prefix = "Brick: ";
    return prefix;
}

// The path is kept so loadVM can reload the class file later.
HoloBoxBrick::HoloBoxBrick(const std::string& path, const std::string& systemObjectName)
    : mPath(path), mProxy(new VMProxy(path, systemObjectName))
{
}

// The path comes from the proxy's class name; a null proxy leaves it empty.
HoloBoxBrick::HoloBoxBrick(const RCPtr<VMProxy>& proxy) : mProxy(proxy)
{
    if (mProxy)
        mPath = mProxy->getClassName();
}

HoloBoxBrick::HoloBoxBrick() = default;
HoloBoxBrick::HoloBoxBrick(const HoloBoxBrick& other) = default;
HoloBoxBrick& HoloBoxBrick::operator=(const HoloBoxBrick& other) = default;
HoloBoxBrick::~HoloBoxBrick() = default;

void HoloBoxBrick::drawSelf()
{
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    GLStateCache::disable(GL_TEXTURE_2D);
    // The quad lies in the x-z plane at y = 0, so only the x and z scales matter.
    gl.glScalef(mXScale, mXScale, mZScale);
    // Red is added when pressed, turning the green quad yellow. Texturing is off so the colour
    // shows flat.
    gl.glColor4f(mPressed ? 1.0f : 0.0f, 1.0f, 0.0f, getAlpha());
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(0.0f, 0.0f, 0.0f);
    gl.glVertex3f(0.0f, 0.0f, getHeight());
    gl.glVertex3f(getWidth(), 0.0f, getHeight());
    gl.glVertex3f(getWidth(), 0.0f, 0.0f);
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
    gl.glPopMatrix();
}

// Returns false so the press still reaches the other handlers.
bool HoloBoxBrick::handleComponentEvent(const event::Event& event)
{
    if (event.type == event::MouseDownLeft)
        mPressed = !mPressed;
    return false;
}

bool HoloBoxBrick::hasVMProxy() const { return static_cast<bool>(mProxy); }

VirtualMachine* HoloBoxBrick::getVM() const { return mProxy ? mProxy->getVM() : nullptr; }

// A brick without a machine is never legal.
bool HoloBoxBrick::isLegal()
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        return false;
    return ScenarioScreenManager::getInstance()->isComponentAuthorized(mClassName, *vm);
}

// False when the class file fails to load; otherwise the subclass's initFromScript decides.
bool HoloBoxBrick::loadVM()
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr || !vm->loadVMF(mPath, false, mProxy->getSystemObjectName()))
        return false;
    return initFromScript();
}

RCPtr<VMProxy> HoloBoxBrick::getVMProxy() const { return mProxy; }

// Dropping the proxy makes hasVMProxy false from then on.
bool HoloBoxBrick::readClassName(ComponentProxy* proxy)
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr) {
        mProxy = RCPtr<VMProxy>();
        return false;
    }
    mClassName = vm->getName();
    if (proxy != nullptr)
        proxy->setClassName(mClassName);
    return true;
}

VirtualMachine* HoloBoxBrick::machineForRead(const char* reader) const
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        ErrorLog::error("%s: proxyPtr->getVM() != NULL\n", reader);
    return vm;
}

void HoloBoxBrick::readDescription(ComponentProxy* proxy)
{
    VirtualMachine* vm = machineForRead("HoloBoxBrick::readDescription()");
    if (vm == nullptr)
        return;
    // A failed getDescription call leaves the previous description and the proxy untouched.
    Qelfunc<std::string> call(vm, nullptr, std::string());
    if (!call.call("getDescription"))
        return;
    mDescription = call.result();
    if (proxy != nullptr)
        proxy->setDescription(mDescription);
}

// "Laser\nFires beams" gives title "Laser" and body "Fires beams"; a single line gets the
// placeholder body.
bool HoloBoxBrick::splitDescription(const event::Event& event, std::string& title, std::string& body, int32_t& i)
{
    std::vector<std::string> lines;
    tokenize(event.s, "\n", lines);
    if (lines.empty())
        return false;
    title = lines[0];
    body = lines.size() > 1 ? lines[1] : std::string("<no description provided>");
    i = event.i;
    return true;
}

bool HoloBoxBrick::getInfo(const event::Event& event, std::string& title, std::string& body, int32_t& points,
                           int32_t& weight)
{
    // Points are taken from event.i, and the weight truncates event.f, so 12.7 gives 12. Both are
    // set even when ok is false.
    const bool ok = splitDescription(event, title, body, points);
    points = event.i;
    weight = static_cast<int32_t>(event.f);
    return ok;
}
