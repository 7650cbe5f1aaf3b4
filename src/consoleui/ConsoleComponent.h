#pragma once
// The base of every console widget: a named rectangle in the console plane with a
// placement relative to its parent, a size, enabled, focus, hidden and border flags, a
// fade value, a help text and event bindings. It handles enabling and focus itself and
// passes every other event to its class's handleComponentEvent; it draws through a
// functor with its placement applied to the modelview and to the text offset.

#include <string>

#include "consoleui/EventBindings.h"
#include "event/EventHandler.h"
#include "util/Color.h"
#include "util/RCObject.h"
#include "util/math/CoordFrame.h"

// Names compare as identifiers: same length, A to Z equal to a to z.
bool componentNamesMatch(const std::string& a, const std::string& b);

class ConsoleComponent : public event::EventHandler, public RCObject {
public:
    class DrawFunctor {
    public:
        virtual ~DrawFunctor() = default;
        virtual void draw() = 0;
        // A heap copy owned by the caller.
        virtual DrawFunctor* clone() const = 0;
    };
    class DrawSelfFunctor : public DrawFunctor {
    public:
        explicit DrawSelfFunctor(ConsoleComponent* component) : mComponent(component) {}
        void draw() override { mComponent->drawSelf(); }
        DrawFunctor* clone() const override { return new DrawSelfFunctor(*this); }

    protected:
        ConsoleComponent* mComponent; // not counted
    };
    // drawSelf, then the border in the colour with its alpha scaled by the fade value.
    class DrawSelfBorderFunctor : public DrawSelfFunctor {
    public:
        DrawSelfBorderFunctor(ConsoleComponent* component, Color color) : DrawSelfFunctor(component), mColor(color) {}
        void draw() override;
        DrawFunctor* clone() const override { return new DrawSelfBorderFunctor(*this); }

    private:
        Color mColor;
    };
    // The background in the colour with its alpha scaled by the fade value, then drawSelf.
    class DrawSelfBackgroundFunctor : public DrawSelfFunctor {
    public:
        DrawSelfBackgroundFunctor(ConsoleComponent* component, Color color)
            : DrawSelfFunctor(component), mColor(color)
        {
        }
        void draw() override;
        DrawFunctor* clone() const override { return new DrawSelfBackgroundFunctor(*this); }

    private:
        Color mColor;
    };

    ConsoleComponent() = default;
    // Copies keep everything but the parent name and the focus.
    ConsoleComponent(const ConsoleComponent& other);
    ConsoleComponent& operator=(const ConsoleComponent& other);
    ~ConsoleComponent() override = default;

    bool handleEvent(const event::Event& event) override;

    virtual void drawSelf() = 0;
    virtual void drawBorder(Color color, int lineWidth);
    virtual void drawBackground(Color color);
    virtual void setDrawBorder(bool draw) { mDrawBorder = draw; }
    virtual bool getDrawBorder() { return mDrawBorder; }
    virtual void drawWith(DrawFunctor& functor);
    virtual void draw();
    virtual ConsoleComponent* findComponentWithName(const std::string& name);
    virtual ConsoleComponent* componentWithName(const std::string& name);
    virtual ConsoleComponent* findFocusedComponent() { return focusedComponent(); }
    virtual ConsoleComponent* focusedComponent() { return mFocused ? this : nullptr; }
    virtual void setName(const std::string& name) { mName = name; }
    virtual std::string getName() const { return mName; }
    virtual bool handleComponentEvent(const event::Event& event) = 0;
    virtual void setPosition(const CoordFrame& frame) { mPlacement = frame; }
    virtual void setSize(float width, float height);
    virtual bool isEnabled() { return mEnabled; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    virtual bool acceptsFocus() { return false; }
    virtual bool hasFocus() { return mFocused; }
    virtual void takeFocus();
    virtual void loseFocus();
    virtual void notifyGotFocus();
    virtual void notifyLostFocus();
    virtual void setAlpha(float alpha) { mAlpha = alpha; }
    virtual float getAlpha() { return mAlpha; }
    virtual void setParentName(const std::string& name) { mParentName = name; }
    virtual std::string getParentName() const { return mParentName; }
    virtual bool isComposite() { return false; }
    virtual void setHelpText(const std::string& text) { mHelpText = text; }
    virtual bool isNamed(const std::string& name) { return componentNamesMatch(name, mName); }
    virtual std::string componentNameAt(float x, float y);

    const CoordFrame& getPosition() const { return mPlacement; }
    float getWidth() const { return mWidth; }
    float getHeight() const { return mHeight; }
    EventBindings& getEventBindings() { return mBindings; }
    void sendEvent(const event::Event& event, bool immediate);
    // The hit test: empty when hidden.
    std::string componentNamesAt(float x, float y);
    const std::string& getHelpText() const { return mHelpText; }
    void setHidden(bool hidden) { mHidden = hidden; }
    bool isHidden() const { return mHidden; }
    void pixelToLocal(float& x, float& y);
    void consoleToLocal(float& x, float& y);

private:
    void copyFrom(const ConsoleComponent& other);

    CoordFrame mPlacement;
    std::string mName;
    std::string mParentName;
    float mWidth = 5.0f;
    float mHeight = 5.0f;
    bool mEnabled = true;
    bool mFocused = false;
    EventBindings mBindings;
    float mAlpha = 0.0f;
    std::string mHelpText;
    bool mDrawBorder = true;
    bool mHidden = false;
};

// The current modelview becomes the base matrix of object transforms; resetViewMatrix
// puts the identity back. Screens bracket 3-D models drawn inside console views.
void captureViewMatrix();
void resetViewMatrix();
