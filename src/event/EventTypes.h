/*
 * One X-macro list of event names drives both the EventType enum here and the name table in
 * EventTypes.cpp, so ids and names cannot drift out of step. Each entry becomes an enumerator
 * whose value is its position in the list. The table entry for it pairs that value with the
 * stringised name. NumberOfEvents is itself the last entry, so its value is the count of real
 * types; the table is sized NumberOfEvents + 1 to hold that last entry too. A new type goes in as
 * one X(...) line before NumberOfEvents. Every type listed after it then moves up by one id, so
 * only names stay stable, not numbers.
 */
#pragma once
// The table of the 173 event types: "Nop" first, "NumberOfEvents" last. The names are also
// the keywords of the event-map file and of other text files that name events.

#include <cstdint>
#include <string>

// X(name) for every event type, in id order (ids 0 .. 172).
#define OMBRIX_EVENT_TYPES(X) \
    X(Nop) \
    X(MouseMove) \
    X(MouseDownLeft) \
    X(MouseDownRight) \
    X(MouseDownCoords) \
    X(MouseUpLeft) \
    X(MouseUpRight) \
    X(MouseDownLeftNotify) \
    X(MouseDownRightNotify) \
    X(MouseUpLeftNotify) \
    X(MouseUpRightNotify) \
    X(MouseClickLeft) \
    X(MouseClickRight) \
    X(MouseDragLeftStart) \
    X(MouseDragLeftQueryDrop) \
    X(MouseDragLeftComplete) \
    X(MouseDragLeftCancel) \
    X(MouseDragRightStart) \
    X(MouseDragRightQueryDrop) \
    X(MouseDragRightComplete) \
    X(MouseDragRightCancel) \
    X(MouseMoveFlyover) \
    X(MouseMoveFlyoff) \
    X(MouseMoveHelpStartNotify) \
    X(MouseMoveHelpStopNotify) \
    X(KeyPress) \
    X(KeyRelease) \
    X(ActivateUI) \
    X(DeactivateUI) \
    X(DownUI) \
    X(UpUI) \
    X(CancelUI) \
    X(KeyIgnoredUI) \
    X(MinorChange) \
    X(MajorChange) \
    X(ContentChange) \
    X(VCMinorChangeUI) \
    X(VCMajorChangeUI) \
    X(DoForceClick) \
    X(DoSetValue) \
    X(DoSetEnabledState) \
    X(DoSetVisible) \
    X(DoSetHidden) \
    X(DoSetHighlight) \
    X(DoDisplayConsoleString) \
    X(HoloSelectNotify) \
    X(HoloUnselectNotify) \
    X(HoloHitTopEdge) \
    X(HoloHitBottomEdge) \
    X(HoloHitRightEdge) \
    X(HoloHitLeftEdge) \
    X(HoloLeaveTopEdge) \
    X(HoloLeaveBottomEdge) \
    X(HoloLeaveRightEdge) \
    X(HoloLeaveLeftEdge) \
    X(DoHoloScroll) \
    X(HoloScrollStartUI) \
    X(HoloScrollCompletedUI) \
    X(HoloScrollUI) \
    X(DoClearVehicleSlot) \
    X(CurrentVehicleSlotCleared) \
    X(DoDeleteUserVehicle) \
    X(UserVehicleDeleted) \
    X(UserVehicleRenamed) \
    X(LoginButtonClicked) \
    X(LoginUserChanged) \
    X(LoginNewUserCreated) \
    X(LoginButtonClickedUI) \
    X(LoginNewUserCreatedUI) \
    X(LoginUserSelectedUI) \
    X(SetConsoleMode) \
    X(SetConsoleModeInactive) \
    X(SetCurrentPreviewRail) \
    X(ConsoleStartLoadingUI) \
    X(ConsoleFinishLoadingUI) \
    X(ScenarioSelected) \
    X(SlotVehicleSelected) \
    X(ComponentSelected) \
    X(ComponentDeleteComponent) \
    X(HelpSelection) \
    X(HelpToggle) \
    X(PhysicalComponentAdded) \
    X(PhysicalComponentRemoved) \
    X(LogicalComponentAdded) \
    X(LogicalComponentRemoved) \
    X(WiringSelectionNotify) \
    X(WiringSelectionClearedNotify) \
    X(WiringStartTileDragUI) \
    X(WiringFailedTileDragUI) \
    X(WiringCompletedTileMoveUI) \
    X(WiringCompletedNewWireUI) \
    X(WiringDropLogicalCompUI) \
    X(WiringDeletedCompsUI) \
    X(WiringOneCompSelectedUI) \
    X(WiringOneWireSelectedUI) \
    X(WiringStartRubberBandDragUI) \
    X(WiringRubberBandDragUI) \
    X(WiringFinishRubberBandDragUI) \
    X(VehicleCompiled) \
    X(GoManagerChangeNotify) \
    X(ScenarioSelectedUI) \
    X(CommandConsoleExecuteUI) \
    X(HBVehicleSelectedUI) \
    X(SlotVehicleSelectedUI) \
    X(VehicleCreatedUI) \
    X(VehicleLoadedUI) \
    X(VehicleRenamedUI) \
    X(MajorButtonClickedUI) \
    X(SliderVolumeAdjustUI) \
    X(VMBrokenUI) \
    X(ScenarioWon) \
    X(ScenarioLost) \
    X(ScenarioDraw) \
    X(ScenarioReturnToConsoleQuit) \
    X(ScenarioReturnToConsoleEnd) \
    X(ScenarioReplayScenario) \
    X(ScenarioRestartScenario) \
    X(SetRootActiveState) \
    X(GotRootActiveState) \
    X(TogglePause) \
    X(OpenConsole) \
    X(CloseConsole) \
    X(ToggleConsole) \
    X(DragComponentTile) \
    X(RequestChangeWiringSelection) \
    X(StartLoginMode) \
    X(UserChanged) \
    X(NewUserVehicleCreated) \
    X(WiringPanelDrag) \
    X(WiringPanelPan) \
    X(StartWiringZoom) \
    X(StopWiringZoom) \
    X(WiringZoomToFit) \
    X(WiringZoomIn) \
    X(WiringZoomOut) \
    X(WiringDelete) \
    X(ExitGame) \
    X(ExitGameAndStartBrowser) \
    X(EnterCredits) \
    X(LeaveCredits) \
    X(BattleSelectUI) \
    X(PuzzleSelectUI) \
    X(RaceSelectUI) \
    X(SportsSelectUI) \
    X(TutorialSelectUI) \
    X(TutorialNextUI) \
    X(TutorialPrevUI) \
    X(ExitGameUI) \
    X(LoginNewUserUI) \
    X(VehiclePhysicalComponentSelectedUI) \
    X(HoloboxPhysicalComponentSelectedUI) \
    X(VehiclePreviewRotationStartUI) \
    X(VehiclePreviewRotationEndUI) \
    X(WiringComponentSelectedUI) \
    X(GoButtonClickedUI) \
    X(LogoutButtonClickedUI) \
    X(SelectUI) \
    X(GotFocus) \
    X(LostFocus) \
    X(Dropdown) \
    X(DoAddItem) \
    X(DoDeleteItem) \
    X(DoClear) \
    X(DoSetFocus) \
    X(DoLoseFocus) \
    X(DoSelectItem) \
    X(DoSetText) \
    X(DoSetCursor) \
    X(DoSelectText) \
    X(DoReplaceSel) \
    X(DoAppendText) \
    X(DoDeleteText) \
    X(NumberOfEvents)

namespace event {

// The event types as symbolic constants (`event::KeyPress` is 25). Unscoped so that the
// constants convert to the record's 32-bit type field.
enum EventType : int32_t {
// Each X(name) expands to "name," so the enumerators take consecutive values from 0 in list order:
// Nop is 0 and each later name is one more than the one before.
#define OMBRIX_EVENT_ENUM(name) name,
    // The trailing comma after NumberOfEvents is legal in an enum list, so the macro needs no
    // special last case.
    OMBRIX_EVENT_TYPES(OMBRIX_EVENT_ENUM)
#undef OMBRIX_EVENT_ENUM
};

// One entry of the type table.
struct EventTypeEntry {
    // Equal to the enumerator of the same name, and so to the entry's index in EventTypeTable; the
    // look-ups compare this field rather than relying on the index.
    int32_t id;
    // The stringised macro argument, a string literal with static storage, so the pointer
    // eventName returns never dangles. Both look-ups fall back to entry 0, so an unknown id prints
    // as "Nop" and an unknown name reads back as 0, Nop's id. Nop therefore doubles as the "no
    // such event" value in both directions.
    const char* name;
};

// The table in id order: NumberOfEvents + 1 entries.
extern const EventTypeEntry EventTypeTable[NumberOfEvents + 1];

// The name of a type id; "Nop" for an id outside the table.
const char* eventName(int32_t id);
// The id of an exactly matching (case-sensitive) name; 0 for any other text.
int32_t eventTypeFromName(const std::string& name);

} // namespace event

using event::eventName;
using event::eventTypeFromName;
