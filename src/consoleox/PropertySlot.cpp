/*
 * Switches a property row between its editing controls. The value is read or written through
 * whichever control the current kind letter selects. setKind hides every control and shows the
 * chosen one; setUnused hides the whole row and, when cleared, reapplies the stored kind. The
 * control pointers are set from outside, and any of them may be null.
 */
#include "consoleox/PropertySlot.h"

#include <cstdlib>
#include <locale>
#include <sstream>

#include "consoleui/AngleDial.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/EditField.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "util/ErrorLog.h"

std::string formatFloat(float value)
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal mark whatever the global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

namespace {

void hide(ConsoleComponent* component, bool hidden)
{
    if (component != nullptr)
        component->setHidden(hidden);
}

} // namespace

void PropertySlot::setControlsHidden(bool hidden)
{
    hide(angle, hidden);
    hide(range, hidden);
    hide(slider, hidden);
    hide(editField, hidden);
    hide(color, hidden);
    hide(button, hidden);
}

void PropertySlot::setKind(char kind)
{
    // The check only logs; the call goes on.
    if (!(angle && slider && range && editField))
        ErrorLog::error("PropertySlot: check failed: angle && slider && range && editField\n");
    mKind = kind;
    // The kind is kept while the row is unused, so setUnused(false) can show its control later.
    if (mUnused)
        return;
    ConsoleComponent* shown = nullptr;
    switch (kind) {
    case 'n':
    // No control for these kinds: all of them stay hidden.
    case 'r':
        break;
    case 'a':
        shown = angle;
        break;
    case 's':
        shown = slider;
        break;
    case 'g':
        shown = range;
        break;
    case 'c':
        shown = color;
        break;
    case 'o':
        shown = button;
        break;
    case 't':
        shown = editField;
        break;
    // An unknown letter is still stored in mKind, but the visible controls are left as they were.
    default:
        // The letter comes from a component's property string.
        ErrorLog::error("PropertySlot::setKind(): unknown controller '%c'\n", kind);
        return;
    }
    // hide ignores null, so a kind whose control is missing ends up with no control shown.
    setControlsHidden(true);
    hide(shown, false);
}

// 't' is absent because the edit field is handled on its own in getValueString and setValues.
ValueControl* PropertySlot::getValueControl() const
{
    switch (mKind) {
    case 'a':
        return angle;
    case 's':
        return slider;
    case 'g':
        return range;
    case 'c':
        return color;
    case 'o':
        return button;
    default:
        return nullptr;
    }
}

std::string PropertySlot::getValueString() const
{
    if (const ValueControl* control = getValueControl())
        return formatFloat(control->getValue());
    if (mKind == 't' && editField != nullptr)
        return editField->getText();
    return {};
}

void PropertySlot::setValues(const std::string& min, const std::string& max, const std::string& smallStep,
                             const std::string& bigStep, const std::string& value)
{
    // atof yields 0 for text that is not a number.
    if (ValueControl* control = getValueControl()) {
        control->setMin(static_cast<float>(std::atof(min.c_str())));
        control->setMax(static_cast<float>(std::atof(max.c_str())));
        control->setSmallStep(static_cast<float>(std::atof(smallStep.c_str())));
        control->setBigStep(static_cast<float>(std::atof(bigStep.c_str())));
        control->setValue(static_cast<float>(std::atof(value.c_str())));
    } else if (mKind == 't' && editField != nullptr) {
        editField->setText(value);
    }
}

void PropertySlot::setUnused(bool unused)
{
    // Setting the same state again redoes nothing.
    if (unused == mUnused)
        return;
    mUnused = unused;
    if (!unused) {
        hide(nameField, false);
        setKind(mKind);
        hide(ornament, false);
        return;
    }
    if (!(angle && slider && range && editField && button && color))
        ErrorLog::error("PropertySlot: check failed: angle && slider && range && editField && button && colorpicker\n");
    hide(nameField, true);
    setControlsHidden(true);
    hide(ornament, true);
}
