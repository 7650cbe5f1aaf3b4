#pragma once
// A component proxy: the design-time record of one component. Catalogue proxies (one per
// class, built by the workshop's bricks from the class's script) and design proxies (the
// components of one vehicle, copies of a catalogue proxy with their own name, id and
// positions) share the type. Written to and read from the vehicle's state file as
// component records; on reading, description, texture, point cost, priority and the
// property and event lists come from the catalogue.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attachgrid/ComponentProperty.h"
#include "macro/List.h"
#include "util/TrelmoorException.h"

class ObsoleteCollector;

// A component record names a class that has no catalogue proxy.
DECLARE_TRELMOOR_EXCEPTION(InvalidComponent, TrelmoorException);

class ComponentProxy {
public:
    // Empty strings and lists, zeros, a new id.
    ComponentProxy();
    ComponentProxy(const ComponentProxy&) = default;
    // Base fields only, the id included.
    ComponentProxy& operator=(const ComponentProxy&) = default;
    virtual ~ComponentProxy() = default;

    virtual int32_t getWeight() const = 0;
    virtual void setWeight(int32_t weight) = 0;
    // The event types that announce that a component of this kind was added or removed.
    virtual int32_t getAddedEventType() const = 0;
    virtual int32_t getRemovedEventType() const = 0;
    virtual std::unique_ptr<ComponentProxy> clone() const = 0;
    virtual float getFacingAngle() const = 0;
    // 'P' physical, 'L' logical.
    virtual char getType() const = 0;
    // Property n of the whole list; an index outside it is reported and answers a blank.
    virtual const ComponentProperty& getPropertyAt(int32_t n) const;
    virtual ComponentProperty& getPropertyAt(int32_t n);
    virtual Zumbrelo::List toList() const;

    const std::string& getClassName() const { return mClassName; }
    void setClassName(const std::string& name) { mClassName = name; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getDescription() const { return mDescription; }
    void setDescription(const std::string& text) { mDescription = text; }
    const std::string& getTextureName() const { return mTextureName; }
    void setTextureName(const std::string& name) { mTextureName = name; }
    int32_t getPriority() const { return mPriority; }
    void setPriority(int32_t priority) { mPriority = priority; }
    int32_t getPointCost() const { return mPointCost; }
    // A negative cost comes from a script: it is logged and stored.
    void setPointCost(int32_t cost);

    float getX() const { return mX; }
    float getY() const { return mY; }
    void setPosition(float x, float y);
    float getPanelX() const { return mPanelX; }
    float getPanelY() const { return mPanelY; }
    // Also marks the component placed on the wiring panel.
    void setPanelPosition(float x, float y);
    bool isPlaced() const { return mPlaced; }
    void clearPlaced() { mPlaced = false; }
    bool isSelected() const { return mSelected; }
    // The selection is the workshop's view of the design, never saved: a const component
    // takes it, so selecting is no edit of the design.
    void setSelected(bool selected) const { mSelected = selected; }
    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    int32_t assignNewId();

    // The number of properties whose datatype is defined.
    int32_t getNumProperties() const;
    const ComponentProperty* findProperty(const std::string& name) const;
    ComponentProperty* getProperty(const std::string& name);
    // Replaces the properties with those of the space-separated property strings; a
    // string that fails to parse stays in the list as it was left.
    void setPropertiesFromString(const std::string& text);
    const std::vector<ComponentProperty>& properties() const { return mProperties; }

    int32_t getNumEvents() const { return static_cast<int32_t>(mEvents.size()); }
    // Event n; an empty name, logged, outside the list.
    std::string getEventNum(int32_t n) const;
    // The position of the event, or -1.
    int32_t getEventIndex(const std::string& name) const;
    void setEventsFromString(const std::string& text);
    const std::vector<std::string>& events() const { return mEvents; }

    bool hasWritableProperty() const;
    // Some property of this proxy can feed some writable property of `other`.
    bool canFeedAnyOf(const ComponentProxy& other) const;
    // "COMP_DESC" with the name, extended by "COMP_DESC_ADDPROP" per editable property.
    std::string getDescriptionText() const;
    // Same class name and name.
    bool equals(const ComponentProxy& other) const;

protected:
    // Reads the base part of a component record (see the class comment). Throws
    // InvalidComponent, after reporting the class to `obsolete`, when it has no catalogue proxy.
    ComponentProxy(const Zumbrelo::List& record, ObsoleteCollector& obsolete);

private:
    std::string mClassName;
    std::string mName;
    std::string mDescription;
    int32_t mPointCost = 0;
    int32_t mPriority = 0;
    std::string mTextureName;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mPlaced = false;
    float mPanelX = 0.0f;
    float mPanelY = 0.0f;
    std::vector<ComponentProperty> mProperties;
    std::vector<std::string> mEvents;
    mutable bool mSelected = false;
    int32_t mId = 0;
    // Answered for an index outside the property list.
    mutable ComponentProperty mInvalidProperty;
};
