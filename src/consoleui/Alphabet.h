#pragma once
// The console's bitmap fonts. Text is queued, one textured quad per character in window
// pixels, into a buffer per font; flush draws each buffer with one array call and empties
// it. Also keeps the text offset stack that makes text follow nested components.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/Color.h"

class Alphabet {
public:
    enum FONTSIZE { Small = 0, Medium = 1, Large = 2 };
    static constexpr int FONT_COUNT = 3;
    static const std::array<FONTSIZE, FONT_COUNT> fontSizes;

    struct FontInfo {
        const char* file;
        const char* name;
        int textureSize;
        int glyphWidth, glyphHeight;
        int cellWidth, cellHeight;
        int advance;
        float glyphU, glyphV;
        float cellU, cellV;
        float texel;
    };
    // Throws range_error("Alphabet::FONTSIZE") outside 0..2.
    static const FontInfo& fontInfo(int size);

    // Created on first use; loads the three font textures.
    static Alphabet& getInstance();

    // At a console position in the parent coordinates of the component being drawn.
    void drawText(const std::string& text, float x, float y, Color color, float alpha, int size);
    void drawTextAtPixel(const std::string& text, int x, int y, Color color, float alpha, int size);
    // Character i in palette[colors[i]]; a code outside the palette (or a character without
    // a code) draws in the console's green.
    void drawColoredText(const std::string& text, const std::string& colors, const std::vector<Color>& palette,
                         float alpha, float x, float y, int size);
    void drawColoredTextAtPixel(const std::string& text, const std::string& colors, const std::vector<Color>& palette,
                                float alpha, int x, int y, int size);
    // The "|" cursor before the cell (line, column) of a text block at console (x, y).
    void drawCursor(int line, int column, float x, float y, Color color, float alpha, int size);
    void flush();

    // Metrics in pixels.
    static int charWidth(int size) { return fontInfo(size).glyphWidth; }
    static int charHeight(int size) { return fontInfo(size).glyphHeight; }
    static int charAdvance(int size) { return fontInfo(size).advance; }
    static int textWidth(int count, int size);
    // The same in console units (widths along x, heights along z).
    static float charWidthConsole(int size);
    static float charHeightConsole(int size);
    static float charAdvanceConsole(int size);
    static float textWidthConsole(int count, int size);

    // The largest font whose grid of columns x rows fits the box (console units); Small,
    // with the suggestions logged, when none does.
    static FONTSIZE getFontToFitConsole(int boxWidth, int boxHeight, int columns, int rows);
    // A box size as the whole console units the font fitting takes; sizes past the int
    // range (a script can make any) are held to it, and not a number is 0.
    static int wholeConsoleUnits(float size);

    void pushOffset() { mOffsets.push_back(mOffset); }
    void translateOffset(float x, float y)
    {
        mOffset[0] += x;
        mOffset[1] += y;
    }
    void popOffset();
    float getOffsetX() const { return mOffsets.back()[0]; }
    float getOffsetY() const { return mOffsets.back()[1]; }

    // The queue of a size (tests and benchmarks).
    struct Queue {
        int count = 0;
        int capacity = 1;
        std::vector<float> vertices;  // 8 per quad
        std::vector<float> texCoords; // 8 per quad
        std::vector<float> colors;    // 16 per quad
    };
    const Queue& queue(int size) const { return mQueues[static_cast<std::size_t>(size)]; }
    // The cell of a byte, (-1, -1) without a glyph.
    std::array<int, 2> glyphCell(uint8_t c) const { return mGlyphs[c]; }

    // Back to a fresh state: textures loaded again, queues and offsets emptied (tests).
    static void reset();

private:
    Alphabet();
    void queueChar(uint8_t c, int x0, int& x, int& y, Color color, float alpha, const FontInfo& font, int size);
    void addGlyph(uint8_t c, int size, Color color, float alpha, int x, int y);
    void toPixel(float x, float y, int& px, int& py) const;
    static void beginTextState();
    static void endTextState();

    std::array<int, FONT_COUNT> mTextures{};
    std::array<std::array<int, 2>, 256> mGlyphs{};
    std::array<Queue, FONT_COUNT> mQueues;
    bool mShadow = false;
    std::vector<std::array<float, 2>> mOffsets;
    std::array<float, 2> mOffset{0.0f, 0.0f};
};
