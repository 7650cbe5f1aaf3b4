/*
 * Implements the base console widget. handleEvent handles enabling and focus itself, fires the
 * component's bindings around any event aimed at it, and passes the rest to the subclass's
 * handleComponentEvent. Drawing goes through drawWith, which applies the placement to the
 * modelview and to the text offset before running a functor. Focus changes are announced as
 * GotFocus and LostFocus events queued with the component as sender and its parent as target.
 */
#include "consoleui/ConsoleComponent.h"

#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"

bool componentNamesMatch(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Only ASCII A to Z are folded, so "OK" matches "ok" while other characters must be equal byte
    // for byte.
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

ConsoleComponent::ConsoleComponent(const ConsoleComponent& other) : event::EventHandler(other), RCObject(other)
{
    copyFrom(other);
}

ConsoleComponent& ConsoleComponent::operator=(const ConsoleComponent& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

void ConsoleComponent::copyFrom(const ConsoleComponent& other)
{
    // The parent name and the focus flag are not copied.
    mPlacement = other.mPlacement;
    mName = other.mName;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mEnabled = other.mEnabled;
    mBindings = other.mBindings;
    mAlpha = other.mAlpha;
    mHelpText = other.mHelpText;
    mDrawBorder = other.mDrawBorder;
    mHidden = other.mHidden;
}

bool ConsoleComponent::handleEvent(const event::Event& e)
{
    // The bindings fire only for an event aimed at this component by name, and only while it is
    // enabled.
    const bool targeted = isNamed(e.target);
    if (targeted && isEnabled())
        mBindings.firePre(e.type);

    bool result = false;
    switch (e.type) {
    // Enabling and focus orders are acted on only when aimed at this component; otherwise they are
    // left unhandled.
    case event::DoSetEnabledState:
        if (!targeted)
            return false;
        setEnabled(e.i != 0);
        result = true;
        break;
    case event::DoSetFocus:
        if (!targeted)
            return false;
        takeFocus();
        result = true;
        break;
    // A focus loss reaches the subclass too, whether or not the component was focused.
    case event::DoLoseFocus:
        loseFocus();
        result = handleComponentEvent(e);
        break;
    default:
        // A mouse press focuses the component before the subclass sees it; a GotFocus notice from
        // any other component unfocuses it.
        if (e.type == event::MouseDownLeft || e.type == event::MouseDownRight)
            takeFocus();
        else if (e.type == event::GotFocus && hasFocus() && !componentNamesMatch(e.sender, mName))
            loseFocus();
        result = handleComponentEvent(e);
        if (result && e.target.empty())
            ErrorLog::warning("Untargetted event %s was eaten by component named %s\n", event::eventName(e.type),
                              mName.c_str());
        break;
    }

    // The enabled state is read again here, so an event that disables the component fires no post
    // bindings, and one that enables it fires post but not pre.
    if (targeted && isEnabled())
        mBindings.firePost(e.type);
    return result;
}

void ConsoleComponent::setSize(float width, float height)
{
    mWidth = width;
    mHeight = height;
}

void ConsoleComponent::drawBorder(Color color, int lineWidth)
{
    if (!mDrawBorder)
        return;
    // A line width of 0 means the default of 2.
    GuiDrawer().drawRect(0.0f, 0.0f, mWidth, mHeight, color, false, lineWidth == 0 ? 2 : lineWidth);
}

void ConsoleComponent::drawBackground(Color color)
{
    GuiDrawer().drawRect(0.0f, 0.0f, mWidth, mHeight, color, true, 0);
}

void ConsoleComponent::DrawSelfBorderFunctor::draw()
{
    mComponent->drawSelf();
    mComponent->drawBorder(Color(mColor).scaleAlpha(mComponent->getAlpha()), 0);
}

void ConsoleComponent::DrawSelfBackgroundFunctor::draw()
{
    mComponent->drawBackground(Color(mColor).scaleAlpha(mComponent->getAlpha()));
    mComponent->drawSelf();
}

void ConsoleComponent::drawWith(DrawFunctor& functor)
{
    // mAlpha starts at 0, so a component draws nothing until it is given an alpha of at least
    // 0.001.
    if (mHidden || getAlpha() < 0.001f)
        return;
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    const Matrix4 placement(mPlacement);
    // The placement is multiplied onto the current modelview, so nested components accumulate
    // their parents' placements.
    gl.glMultMatrixf(placement.data());

    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.pushOffset();
    // The text offset is moved by the same x and z so text drawn through Alphabet lines up with
    // the geometry; offset and matrix are restored in reverse order.
    alphabet.translateOffset(mPlacement.position.x, mPlacement.position.z);
    functor.draw();
    alphabet.popOffset();
    gl.glPopMatrix();
}

void ConsoleComponent::draw()
{
    DrawSelfFunctor functor(this);
    drawWith(functor);
}

ConsoleComponent* ConsoleComponent::findComponentWithName(const std::string& name)
{
    return ConsoleComponent::componentWithName(name);
}

ConsoleComponent* ConsoleComponent::componentWithName(const std::string& name)
{
    // Layouts can name a component "": say so and compare as usual.
    if (name.empty())
        ErrorLog::error("ConsoleComponent::componentWithName: empty name asked of component [%s] "
                        "(newName.length())\n",
                        mName.c_str());
    return componentNamesMatch(name, mName) ? this : nullptr;
}

void ConsoleComponent::takeFocus()
{
    if (mFocused)
        return;
    // A component that refuses focus still announces GotFocus and then at once LostFocus, without
    // ever setting mFocused.
    const bool accepts = acceptsFocus();
    if (accepts)
        mFocused = true;
    notifyGotFocus();
    if (!accepts)
        notifyLostFocus();
}

void ConsoleComponent::loseFocus()
{
    // Losing focus when not focused sends nothing.
    if (!mFocused)
        return;
    mFocused = false;
    notifyLostFocus();
}

void ConsoleComponent::notifyGotFocus() { sendEvent(event::Event(event::GotFocus, mName, mParentName), false); }

void ConsoleComponent::notifyLostFocus() { sendEvent(event::Event(event::LostFocus, mName, mParentName), false); }

void ConsoleComponent::sendEvent(const event::Event& e, bool immediate)
{
    // Immediate events are dispatched at once; others wait in the queue. The watch bindings fire
    // in both cases, right after.
    if (immediate)
        event::EventQueue::processEvent(e);
    else
        event::EventQueue::post(e);
    mBindings.fireWatch(event::eventName(e.type));
}

std::string ConsoleComponent::componentNameAt(float x, float y)
{
    const math::Point& p = mPlacement.position;
    // The test uses the placement's x and z with inclusive edges. Example: at (100, 200) with size
    // 50 x 20, the point (150, 220) hits and (151, 220) misses.
    if (p.x <= x && x <= p.x + mWidth && p.z <= y && y <= p.z + mHeight)
        return mName;
    return std::string();
}

std::string ConsoleComponent::componentNamesAt(float x, float y)
{
    return mHidden ? std::string() : componentNameAt(x, y);
}

void ConsoleComponent::pixelToLocal(float& x, float& y)
{
    pixelToConsole(x, y);
    consoleToLocal(x, y);
}

void ConsoleComponent::consoleToLocal(float& x, float& y)
{
    // Only this component's own placement is subtracted, so the result is local only when x and y
    // are already in its parent's frame.
    x -= mPlacement.position.x;
    y -= mPlacement.position.z;
}

void captureViewMatrix()
{
    GLfloat values[16];
    // The modelview current at the call is read back from GL and kept as the base of later object
    // transforms.
    glTable().glGetFloatv(GL_MODELVIEW_MATRIX, values);
    Matrix4 matrix;
    matrix.set(values);
    GLStateCache::setBaseMatrix(matrix);
}

void resetViewMatrix() { GLStateCache::setBaseMatrix(Matrix4()); }
