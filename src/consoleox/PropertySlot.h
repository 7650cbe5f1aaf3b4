#pragma once
// One row of the wiring screen's component inspector: it edits one property with the
// control that the property's controller letter asks for ('a' angle dial, 's' slider,
// 'g' range, 'c' colour picker, 'o' multi-state button, 't' edit field; 'n' and 'r' none).
// The slot holds no property; its controls belong to the console layout.

#include <string>

class ConsoleComponent;
class EditField;
class ValueControl;
class vcAngle;
class vcButton;
class vcColor;
class vcRange;
class vcSlider;

// The value written with a stream's default formatting in the "C" locale: 0.5, 90, 1e+07.
std::string formatFloat(float value);

class PropertySlot {
public:
    PropertySlot() = default;

    void setKind(char kind);
    char getKind() const { return mKind; }
    // The numeric control of the current kind; null for 't', 'n', 'r'.
    ValueControl* getValueControl() const;
    std::string getValueString() const;
    // The five texts go through atof; an edit field takes only the value.
    void setValues(const std::string& min, const std::string& max, const std::string& smallStep,
                   const std::string& bigStep, const std::string& value);
    void setUnused(bool unused);
    bool isUnused() const { return mUnused; }
    void setControlsHidden(bool hidden);

    // Layout components, set by the owner; not owned.
    ConsoleComponent* nameField = nullptr;
    vcAngle* angle = nullptr;
    vcSlider* slider = nullptr;
    vcRange* range = nullptr;
    vcColor* color = nullptr;
    vcButton* button = nullptr;
    EditField* editField = nullptr;
    ConsoleComponent* ornament = nullptr;

private:
    char mKind = 'n';
    bool mUnused = false;
};
