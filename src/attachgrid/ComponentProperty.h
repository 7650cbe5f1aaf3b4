#pragma once
// The vehicle design model's component records: properties, attach-point sets, component
// proxies and the attach-point grids of a chassis. Uses util, event (event types of the
// component reports) and macro (the list records of the state file).
//
// A component property: one settable value that a component class publishes as a property
// string "name/datatype/controller/initial/min/max/smallstep/bigstep".

#include <string>

#include "macro/List.h"

// The datatype letter of a property: 'f' float, 'i' integer, 'b' boolean, 's' string,
// 'n' none (a wire to it only triggers it), '?' undefined.
class PropertyType {
public:
    PropertyType() = default;
    explicit PropertyType(char letter) : mLetter(letter) {}

    char letter() const { return mLetter; }
    bool hasValue() const { return mLetter != '?' && mLetter != 'n'; }
    bool isNumeric() const { return mLetter == 'b' || mLetter == 'f' || mLetter == 'i'; }
    // A number feeds any valued property; a string feeds only a string.
    bool canFeed(const PropertyType& destination) const
    {
        return hasValue() && destination.hasValue() && (isNumeric() || !destination.isNumeric());
    }
    bool operator==(const PropertyType& other) const { return mLetter == other.mLetter; }

private:
    char mLetter = '?';
};

class ComponentProperty {
public:
    ComponentProperty() = default;
    virtual ~ComponentProperty() = default;
    ComponentProperty(const ComponentProperty&) = default;
    ComponentProperty& operator=(const ComponentProperty&) = default;

    // Parses a property string; on failure logs one line and keeps the fields set so far.
    bool readProperty(const std::string& text);

    const std::string& getName() const { return mName; }
    PropertyType getDatatype() const { return mDatatype; }
    char getController() const { return mController; }
    const std::string& getValue() const { return mValue; }
    const std::string& getMin() const { return mMin; }
    const std::string& getMax() const { return mMax; }
    const std::string& getSmallStep() const { return mSmallStep; }
    const std::string& getBigStep() const { return mBigStep; }
    bool getHasInitialValue() const { return mHasInitialValue; }

    bool isUndefined() const { return mDatatype.letter() == '?'; }
    bool isNone() const { return mDatatype.letter() == 'n'; }
    bool isWritable() const { return !isUndefined() && mController != 'r'; }
    bool isEditable() const
    {
        return mDatatype.hasValue() && mController != 'n' && mController != 'r' && mHasInitialValue;
    }

    // Stores the value when it lies in the range; out of range it stores the bound when
    // `clamp` is set, else refuses. Non-numeric values are stored unchecked.
    bool setValue(const std::string& text, bool clamp);
    // The "PROP_DESC_STR" or "PROP_DESC_NUM" message with the name and value.
    std::string getDescription() const;

    // Takes the stored "initialValue" of a property record, clamped to the range.
    void fromList(const Zumbrelo::List& record);
    virtual Zumbrelo::List toList() const;

private:
    std::string mName;
    PropertyType mDatatype;
    char mController = 'r';
    std::string mValue;
    std::string mMin;
    std::string mMax;
    std::string mSmallStep;
    std::string mBigStep;
    bool mHasInitialValue = true;
};
