#pragma once
// The 3-D mouse cursor drawn over the console: a model in pixel units with its origin at
// the pointer, or a small coloured triangle when no model could be loaded.

#include <memory>
#include <string>

#include "graphics/Structure.h"

class MouseCursor {
public:
    // Created on first use: loads the model named by "user/daruzeviv/world/mouseCursor",
    // else "models/moob_mousecursor.cob".
    static MouseCursor& getInstance();
    // Forgets the cursor, so that the next getInstance loads again (tests).
    static void reset();

    void load(const std::string& fileName);
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    bool isModelLoaded() const { return mModelLoaded; }
    const std::string& getFileName() const { return mFileName; }
    void draw();

private:
    MouseCursor() = default;

    bool mVisible = true;
    graphics::Structure mModel;
    bool mModelLoaded = false;
    std::string mFileName;
};
