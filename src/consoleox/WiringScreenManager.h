#pragma once
// The wiring screen's manager: it keeps the inspector in step with the wiring panel's
// selection (one component: its name and one property slot per editable property; one
// wire: its name, ends, event, destination property and its source, a fixed value or a
// property of the source), writes every inspector edit back into the design at once,
// shows a picked logical brick's title and description, and confirms the panel's
// selection requests. It never consumes an event.
//
// A layout that lacks a component the screen needs is logged once (by name) and the
// screen stays idle.

#include <memory>
#include <string>
#include <vector>

#include "consoleox/HoloScreenManager.h"
#include "consoleox/PropertySlot.h"

class DropdownList;
class EditField;
class Label;
class Ornamentation;
class TextBoxUI;
class WiringPanel;

class WiringScreenManager : public HoloScreenManager {
public:
    enum Expectation { ExpectSelectedComponent = 0, ExpectSelectedWire = 1, ExpectEither = 2 };

    // Created on first use, after the console's layouts are loaded.
    static WiringScreenManager* getInstance();
    // Forgets the instance (tests that build a new component tree).
    static void destroyInstance();

    ~WiringScreenManager() override;

    bool handleEvent(const event::Event& event) override;
    bool findLayoutComponents() override;

    const std::vector<PropertySlot>& getSlots() const { return mSlots; }
    bool isInWiringMode() const { return mInWiringMode; }

private:
    WiringScreenManager();

    void inspectorEvent(const event::Event& event);
    void selectionRequested();
    void oneComponentSelected();
    void oneWireSelected();
    bool updateInspectorsFromWire();
    void updateWireFromInspectors();
    void updateComponentFromInspectors();
    void inspectorChanged(Expectation expectation);
    void wireInspectorChanged();
    void showHoloInfo(const std::string& title, const std::string& body);
    void showPoints(int32_t points);
    void setHoloInfoHidden(bool hidden);
    void setComponentInspectorHidden(bool hidden);
    void setWireInspectorHidden(bool hidden);
    void applySourceChoice();
    bool isLogicalBrick(const std::string& name) const;
    // A slot's controls; false (each missing one logged) when a required one is missing.
    bool findSlotParts(const std::string& base, PropertySlot& slot, bool withNameField);

    bool mReady = false;
    WiringPanel* mPanel = nullptr;
    std::vector<PropertySlot> mSlots;
    EditField* mInfoName = nullptr;
    TextBoxUI* mInfoDescription = nullptr;
    EditField* mNameField = nullptr;
    Label* mEventLabel = nullptr;
    Label* mDestLabel = nullptr;
    Label* mDestEffectLabel = nullptr;
    Label* mSourceLabel = nullptr;
    Label* mSourcePropertyLabel = nullptr;
    Label* mSourceValueLabel = nullptr;
    Label* mSourceToLabel = nullptr;
    Label* mSourceSourceLabel = nullptr;
    EditField* mDestName = nullptr;
    EditField* mSourceName = nullptr;
    DropdownList* mWireEventName = nullptr;
    DropdownList* mWireSourcePropertyName = nullptr;
    DropdownList* mWireDestPropertyName = nullptr;
    class vcColor* mWireColor = nullptr;
    Label* mWireColorLabel = nullptr;
    class vcColor* mPanelMode = nullptr;
    PropertySlot mSourceValueSlot;
    Ornamentation* mOrnament = nullptr;
    class vcButton* mSourcePropertyButton = nullptr;
    class vcButton* mSourceValueButton = nullptr;
    Label* mPointsLabel = nullptr;
    bool mInWiringMode = false;
};
