#pragma once
// A button that cycles through integer states, one texture per state: each click (a
// release, also over another component) moves it a step on, wrapping by default.

#include <map>
#include <string>

#include "consoleui/ValueControl.h"

class vcButton : public ValueControl {
public:
    vcButton(bool wrap, int min, int max, int start, int step);
    ~vcButton() override { mTextures.clear(); }
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseReleased(bool left) override;
    bool mouseDragged(float, float) override { return false; }

    // A state outside the range is logged and stored all the same.
    void setStateTexture(int state, const std::string& textureName);
    void setColor(Color color) { mColor = color; }
    graphics::Texture* stateTexture(int state) const;

private:
    std::map<int, graphics::Texture*> mTextures; // not owned
    Color mColor{8};
};
