#pragma once
// The routines start-up runs once: error log set-up, version text, named-variable
// defaults, audio, event map, window creation and the model viewer's set-up file.

#include <string>

// Creates the asset tree, points the log at the program directory, applies the error
// level from the settings and installs the report hooks.
void initErrorLog();
// Writes the level's raw log line and sets the filter: "0".."3" pick a level, any other
// text is a filter of its own.
void applyErrorLevel(const std::string& level);
// The compiled-in product version becomes the string variable "version".
void readVersionInfo();
// Gives every named variable that the game reads its start-up value.
void setVariableDefaults();
void initAudio();
void loadEventMap();
// Lets the display manager create the window; false when it failed.
bool registerWindowClass();
// Reads "text/viewer.setup" and adds the viewed model to the world.
void BuildViewer();
void runViewerSetupLine(const std::string& line);
