#pragma once
// One item of a holo box: a console component standing for one script class (a component,
// a chassis or a saved vehicle) that carries the class's script proxy. The holo box places,
// scales and highlights it; the subclasses read the class's data, draw it and start drags.

#include <cstdint>
#include <string>

#include "consoleui/ConsoleComponent.h"
#include "util/RCObject.h"

class ComponentProxy;
class VMProxy;
class VirtualMachine;

class HoloBoxBrick : public ConsoleComponent {
public:
    // Loads the class file (or class) of the path with the system object's name.
    HoloBoxBrick(const std::string& path, const std::string& systemObjectName);
    explicit HoloBoxBrick(const RCPtr<VMProxy>& proxy);
    HoloBoxBrick();
    HoloBoxBrick(const HoloBoxBrick& other);
    HoloBoxBrick& operator=(const HoloBoxBrick& other);
    ~HoloBoxBrick() override;

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    virtual bool hasVMProxy() const;
    virtual std::string getClassName() const { return mClassName; }
    virtual std::string getDescription() const { return mDescription; }
    // The class is allowed in the current scenario.
    virtual bool isLegal();
    virtual void setHighlighted(bool on) { mHighlighted = on; }
    virtual bool initFromScript() = 0;
    // Reloads the machine's class from its class file and reads it again.
    virtual bool loadVM();
    virtual RCPtr<VMProxy> getVMProxy() const;
    virtual void select() = 0;

    // The holo box's fit of the brick into its cell.
    void setScale(float xScale, float zScale)
    {
        mXScale = xScale;
        mZScale = zScale;
    }
    float getXScale() const { return mXScale; }
    float getZScale() const { return mZScale; }
    bool isHighlighted() const { return mHighlighted; }
    bool isPressed() const { return mPressed; }
    const std::string& getPath() const { return mPath; }
    // The machine of the proxy; null without proxy or when its class does not load.
    VirtualMachine* getVM() const;

    // Decodes a brick's selection event: its s holds the title and the body on separate
    // lines (blank lines skipped); false when it holds nothing.
    static bool splitDescription(const event::Event& event, std::string& title, std::string& body, int32_t& i);
    static bool getInfo(const event::Event& event, std::string& title, std::string& body, int32_t& points,
                        int32_t& weight);

    // "Brick: ", the name every brick has until its box renames it.
    static const std::string& brickPrefix();

protected:
    // False, and the brick proxy-less, when the machine cannot be had.
    bool readClassName(ComponentProxy* proxy);
    void readDescription(ComponentProxy* proxy);
    // The event names this brick (letter case ignored) in its string payload, or in its
    // target as the console's input translation addresses the component under the mouse.
    bool isMine(const event::Event& event) { return isNamed(event.s) || isNamed(event.target); }
    // The machine for a read of the class; null, logged, without one.
    VirtualMachine* machineForRead(const char* reader) const;

    bool mPressed = false;
    bool mHighlighted = false;
    std::string mPath;
    float mXScale = 1.0f;
    float mZScale = 1.0f;
    RCPtr<VMProxy> mProxy;
    std::string mDescription;
    std::string mClassName;
};
