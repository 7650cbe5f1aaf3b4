#pragma once
// Every picture tgagen writes, by file name below textures/, each drawn from our own
// recipe: the same program always gives the same bytes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"

namespace tgagen {

using NamedPicture = std::pair<std::string, std::unique_ptr<Picture>>;

// The splash screen's logos, side pictures and version-text glyph sheet.
void addSplashPictures(std::vector<NamedPicture>& out);
// The console's three font sheets.
void addFontSheets(std::vector<NamedPicture>& out);
// Widget, button and particle textures.
void addWidgetPictures(std::vector<NamedPicture>& out);
// The textures of the shipped models (rooms, console).
void addModelPictures(std::vector<NamedPicture>& out);
// The chassis and component models' textures and the workshop's brick tiles.
void addVehiclePictures(std::vector<NamedPicture>& out);
// The help overlay's icons and screen sketches.
void addHelpPictures(std::vector<NamedPicture>& out);

} // namespace tgagen
