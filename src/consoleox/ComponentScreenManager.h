#pragma once
// The component screen's manager: whenever a physical component is selected, in the
// physical holo box ("physHB") or on the vehicle preview, it shows the component's name,
// description, point cost and weight and announces the selection to the layout scripts
// (HoloboxPhysicalComponentSelectedUI or VehiclePhysicalComponentSelectedUI). A user change
// blanks the texts. As a holo screen manager it keeps the box's row menu in step.

#include <memory>
#include <string>

#include "consoleox/HoloScreenManager.h"

class Button;
class EditField;
class Label;
class TextBoxUI;

class ComponentScreenManager : public HoloScreenManager {
public:
    // Created on first use, looking its layout components up at once.
    static ComponentScreenManager* getInstance();
    static void destroyInstance();

    bool handleEvent(const event::Event& event) override;
    // False when the lookups were made before; a missing component is logged.
    bool findLayoutComponents() override;
    void showInfo(const std::string& title, const std::string& body);

private:
    ComponentScreenManager();
    // Shows the selection event's component and posts the UI event of the given type.
    void showSelection(const event::Event& event, int32_t uiEvent);

    EditField* mComponentName = nullptr;
    TextBoxUI* mComponentDescription = nullptr;
    Label* mPointsLabel = nullptr;
    Button* mDeleteButton = nullptr; // required by the layout, not used here
};
