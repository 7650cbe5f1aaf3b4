#pragma once
// A logical wire: when an event of its source component happens, it sets a property of its
// destination component, either to its value text ('s' set wire) or to the value of a
// source property ('c' copy wire). It names its components by id and finds them through
// its owner.

#include <cstdint>
#include <string>
#include <vector>

#include "macro/List.h"

class ComponentProxy;
class WireOwner;

class LogicalWire {
public:
    // Answers a component proxy's name or class name.
    struct ProxyNameFunctor {
        const std::string& operator()(const ComponentProxy& proxy) const;
    };
    struct ProxyClassFunctor {
        const std::string& operator()(const ComponentProxy& proxy) const;
    };

    LogicalWire(int32_t sourceId, int32_t destId, WireOwner* owner);
    // Reads a wire record; the owner is the design being read (WireOwner::getCurrent).
    explicit LogicalWire(const Zumbrelo::List& record);
    LogicalWire(const LogicalWire&) = default;
    LogicalWire& operator=(const LogicalWire&) = default;
    virtual ~LogicalWire() = default;

    virtual Zumbrelo::List toList() const;

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getValue() const { return mValue; }
    void setValue(const std::string& value) { mValue = value; }
    const std::string& getSourceEvent() const { return mSourceEvent; }
    const std::string& getSourceProp() const { return mSourceProp; }
    const std::string& getDestProp() const { return mDestProp; }
    const std::string& getDontcare() const { return mDontcare; }
    void setDontcare(const std::string& text) { mDontcare = text; }
    int32_t getSourceCompID() const { return mSourceId; }
    void setSourceCompID(int32_t id) { mSourceId = id; }
    int32_t getDestCompID() const { return mDestId; }
    void setDestCompID(int32_t id) { mDestId = id; }
    float getSourceX() const { return mSourceX; }
    float getSourceY() const { return mSourceY; }
    float getDestX() const { return mDestX; }
    float getDestY() const { return mDestY; }
    void setPanelOffsets(float sourceX, float sourceY, float destX, float destY);
    float getTagPosition() const { return mTagPosition; }
    // A position outside 0..1 is reported and stored. The tag position is drawing state,
    // placed anew every frame and never saved, so a const wire takes it.
    void setTagPosition(float t) const;
    int32_t getWireColor() const { return mWireColor; }
    void setWireColor(int32_t color) { mWireColor = color; }
    // True when c is 0, the wire has no colour, or both are equal.
    bool matchesWireColor(int32_t c) const;
    bool isSelected() const { return mSelected; }
    // The selection is the workshop's view of the design, never saved: a const wire takes it.
    void setSelected(bool selected) const { mSelected = selected; }
    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    int32_t getCtime() const { return mCtime; }
    void setCtime(int32_t ctime) { mCtime = ctime; }
    char getWireType() const { return mWireType; }
    // Any type other than 'c' empties the source property.
    void setWireType(char type);
    WireOwner* getOwner() const { return mOwner; }
    void setOwner(WireOwner* owner) { mOwner = owner; }

    // The name or class of the source or destination component; "CantFind" and the id
    // when the owner has no such component.
    std::string getSourceName() const;
    std::string getDestName() const;
    std::string getSourceClass() const;
    std::string getDestClass() const;

    // Store the name only when the component has such an event or property; a destination
    // property of datatype 'n' makes the wire a set wire.
    bool setSourceEvent(const std::string& name);
    bool setSourceProp(const std::string& name);
    bool setDestProp(const std::string& name);
    // Prefer a candidate that no other wire of the same component uses yet; fall back to
    // the first.
    bool chooseSourceEvent(const std::vector<std::string>& names);
    bool chooseSourceProp(const std::vector<std::string>& names);
    bool chooseDestProp(const std::vector<std::string>& names);

    // "WIRE_DESC_COPY", "WIRE_DESC_FIRE" or "WIRE_DESC_SET" with the wire's parts.
    std::string getDescription() const;

private:
    const ComponentProxy* component(int32_t id) const;
    template <class Getter>
    std::string componentText(int32_t id, Getter getter) const;

    int32_t mCtime = 0;
    int32_t mSourceId = 0;
    int32_t mDestId = 0;
    float mSourceX = 0.0f;
    float mSourceY = 0.0f;
    float mDestX = 0.0f;
    float mDestY = 0.0f;
    mutable float mTagPosition = 0.5f;
    char mWireType = 'c';
    std::string mName;
    std::string mSourceEvent;
    std::string mSourceProp;
    std::string mDestProp;
    std::string mValue;
    std::string mDontcare;
    int32_t mWireColor = 0;
    mutable bool mSelected = false;
    int32_t mId = 0;
    WireOwner* mOwner = nullptr; // not owned
};
