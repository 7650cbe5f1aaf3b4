#pragma once

#include <string>

// Fits a row's characters (or colour codes) to the window: drops the first `skip`
// (all when shorter), then pads with `fill` or cuts to exactly `width`.
void cutToWindow(std::string& text, int skip, int width, char fill);
