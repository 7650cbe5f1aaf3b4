#pragma once
// "Loading..." in a framed box while the game variable "areLoading" is set (long console
// operations set it and draw whole frames meanwhile, so that the box shows).

#include "consoleui/ConsoleComponent.h"
#include "consoleui/Decorations.h"
#include "consoleui/Label.h"
#include "util/Color.h"

class LoadingIndicator : public ConsoleComponent {
public:
    // Background; frame and text; a third colour that is kept but not used.
    LoadingIndicator(Color background, Color frame, Color spare);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event&) override { return false; }
    void setAlpha(float alpha) override;

    Color getBackgroundColor() const { return mBackground; }
    Color getFrameColor() const { return mFrame; }
    Color getSpareColor() const { return mSpare; }

private:
    // The box and the label, made at the first visible draw.
    void layout();

    RCPtr<Ornamentation> mOrnament;
    RCPtr<Label> mLabel;
    Color mBackground;
    Color mFrame;
    Color mSpare;
    bool mNeedsLayout = true;
};
