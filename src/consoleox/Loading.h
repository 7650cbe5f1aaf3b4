#pragma once
// The loading flag around long console operations (building the scenario list, logging
// in, filling holo boxes, loading slot vehicles): the named bool game variable
// "areLoading", the loading indicator's start and finish events and the mouse cursor.
// Long loops call drawFrameIfLoading between items so that the indicator keeps moving.

// Sets "areLoading", dispatches ConsoleStartLoadingUI at once and hides the mouse cursor.
void beginLoading();
// Clears "areLoading", posts ConsoleFinishLoadingUI and shows the mouse cursor again.
void endLoading();
// Draws one frame at once while "areLoading" is true.
void drawFrameIfLoading();

// The frame drawer that drawFrameIfLoading calls (the application installs its DrawFrame);
// null draws nothing. Returns the previous one.
using LoadingFrameDrawer = void (*)();
LoadingFrameDrawer setLoadingFrameDrawer(LoadingFrameDrawer drawer);
