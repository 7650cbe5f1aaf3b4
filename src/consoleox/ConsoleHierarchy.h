#pragma once
// The console hierarchy view: a debugging overlay that draws the current root's regions,
// their modes (the current one white, the others blue) and each mode's components
// (yellow) as an indented text tree. "toggleconsolehierarchy" and "toggleconsoledebug"
// switch it on and off; its text fades with the console.

#include <functional>
#include <string>

#include "consoleui/ScreenRegion.h"
#include "util/Color.h"

void setConsoleDebug(bool on);
bool getConsoleDebug();
void setConsoleHierarchyAlpha(float alpha);
float getConsoleHierarchyAlpha();

// Draws the view when the switch is on (every console frame).
void drawConsoleHierarchy();
// Each returns the first row below what it drew.
int drawHierarchyRegion(const RCPtr<ScreenRegion>& region, int row, int level);
int drawHierarchyMode(const RCPtr<RegionMode>& mode, int row, int level, bool isCurrent);

// Where the view's texts go: console position, colour, alpha. The default queues them in
// the bitmap font (size 1); tests record. An empty function puts the default back.
using HierarchyTextSink = std::function<void(const std::string& text, float x, float y, Color colour, float alpha)>;
void setHierarchyTextSink(HierarchyTextSink sink);

// Registers "toggleconsolehierarchy".
void registerToggleConsoleHierarchy();
