#pragma once
// What the component tree draws above its roots and the quick help while a mouse root is
// active, and fades with them: the game's tutorial balloons. The console object installs it
// while it exists; without one the tree draws nothing there.

class TreeOverlay {
public:
    virtual ~TreeOverlay() = default;
    virtual void draw() = 0;
    virtual void setAlpha(float alpha) = 0;
};

// The overlay in use, or null.
TreeOverlay* treeOverlay();
// Installs an overlay (not owned; null for none); returns the previous one.
TreeOverlay* installTreeOverlay(TreeOverlay* overlay);
