#pragma once
// The console's simplest components: DumbText, a fixed Large text with a red frame;
// TestRectangle, a rectangle that turns cyan while the mouse is over it; Ornamentation,
// lines and (optionally textured) rectangles that never take part in hit tests.

#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"

namespace graphics {
class Texture;
}

class DumbText : public ConsoleComponent {
public:
    // Visible at once (fade value 1).
    explicit DumbText(const std::string& text);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event&) override { return false; }

    const std::string& getText() const { return mText; }

private:
    std::string mText;
};

class TestRectangle : public ConsoleComponent {
public:
    // Green, visible at once.
    TestRectangle();
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    // Fly-over addressed to it turns it cyan, fly-off green again.
    bool handleComponentEvent(const event::Event& event) override;

    float getRed() const { return mRed; }
    float getGreen() const { return mGreen; }
    float getBlue() const { return mBlue; }

private:
    float mRed = 0.0f;
    float mGreen = 1.0f;
    float mBlue = 0.0f;
};

class Ornamentation : public ConsoleComponent {
public:
    struct Line {
        float x0, z0, x1, z1;
        float halfWidth; // console units
        Color color;
    };
    struct Rect {
        float x0, z0, x1, z1;
        graphics::Texture* texture; // may be null, not owned
        Color color;
        float scaleX, scaleZ; // texture repeats per 1000 console units
    };

    Ornamentation() = default;
    RCOBJECT_DELETE_SELF()

    // Rectangles first, then lines, each in list order.
    void drawSelf() override;
    bool handleComponentEvent(const event::Event&) override { return false; }
    // Never under the mouse: clicks pass to what lies beneath.
    std::string componentNameAt(float, float) override { return std::string(); }

    void addLine(float x0, float z0, float x1, float z1, float halfWidth, Color color);
    void addRect(float x0, float z0, float x1, float z1, Color color, graphics::Texture* texture, float scaleX,
                 float scaleZ);

    const std::vector<Line>& getLines() const { return mLines; }
    const std::vector<Rect>& getRects() const { return mRects; }

private:
    void drawRect(const Rect& rect);

    std::vector<Line> mLines;
    std::vector<Rect> mRects;
};
