/*
 * Draws bitmap text in three font sizes by queuing one textured quad per character and drawing
 * each font's queue in one batch. Each font texture is laid out as an 11 by 9 grid of character
 * cells. The constructor loads the textures with nearest filtering and clamping and maps each
 * character to its cell. drawText and its variants turn console coordinates into pixels; queueChar
 * and addGlyph then append vertices, texture coordinates and colours to the queue for that size.
 * Nothing appears until flush sets a pixel projection, draws and empties every queue, and sets the
 * GL state back.
 */
#include "consoleui/Alphabet.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "consoleui/Console2D.h"
#include "consoleui/ConsoleColors.h"
#include "graphics/GLErrors.h"
#include "graphics/GLStateCache.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/ManagerSlot.h"

namespace {

// Indexed by FONTSIZE; textures are loaded in this order, and fontInfo checks the index range.
const Alphabet::FontInfo kFonts[Alphabet::FONT_COUNT] = {
    {"textures/font_small2.tga", "Small", 128, 8, 9, 9, 10, 6, 0.0625f, 0.0703125f, 0.0703125f, 0.078125f,
     0.0078125f},
    {"textures/font_medium2.tga", "Medium", 128, 9, 11, 10, 12, 7, 0.0703125f, 0.0859375f, 0.078125f, 0.09375f,
     0.0078125f},
    {"textures/font_large2.tga", "Large", 256, 12, 15, 13, 16, 9, 0.046875f, 0.05859375f, 0.05078125f, 0.0625f,
     0.00390625f},
};

// A character's cell is its index k in kLayout, at column k % 11 and row k / 11; for example, 'M'
// at index 12 sits in column 1, row 1.
constexpr int LAYOUT_COLUMNS = 11;
constexpr int LAYOUT_ROWS = 9;
// The cells of every font texture, row by row from the top.
const char kLayout[LAYOUT_COLUMNS * LAYOUT_ROWS + 1] =
    "ABCDEFGHIJK"
    "LMNOPQRSTUV"
    "WXYZabcdefg"
    "hijklmnopqr"
    "stuvwxyz012"
    "3456789`~!@"
    "#$%^&*()-_="
    "+[{]}\\|;:'\""
    ",<.>/?\x16\x17\x14\x15 ";

// Colour of the shadow copy, drawn one pixel down and right when drawFontBG is set.
const Color kShadow(52, 51, 97, 255);
const char* const kLocation = "consoleui/Alphabet.cpp";

std::unique_ptr<Alphabet>& alphabetSlot() { return util::managerSlot<Alphabet, ShutdownStage::ConsoleInput>(); }

// The text of the report is only built when errors are logged.
void checkGL(const char* step)
{
    // When errors are not logged, glGetError still runs once, so one pending error flag from this
    // step does not show up in a later report.
    if (!ErrorLog::isEnabled('e')) {
        glTable().glGetError();
        return;
    }
    graphics::printGLErrors(std::string(kLocation) + " (" + step + ")");
}

} // namespace

const std::array<Alphabet::FONTSIZE, Alphabet::FONT_COUNT> Alphabet::fontSizes = {Small, Medium, Large};

const Alphabet::FontInfo& Alphabet::fontInfo(int size)
{
    // Out-of-range sizes throw instead of indexing past the table; addGlyph indexes kFonts without
    // this check.
    if (size < 0 || size >= FONT_COUNT)
        throw std::range_error("Alphabet::FONTSIZE");
    return kFonts[size];
}

Alphabet& Alphabet::getInstance()
{
    std::unique_ptr<Alphabet>& slot = alphabetSlot();
    if (!slot)
        slot.reset(new Alphabet());
    return *slot;
}

void Alphabet::reset() { alphabetSlot().reset(); }

Alphabet::Alphabet()
{
    // The fonts are sampled without filtering or wrapping; the defaults come back after.
    const GLenum names[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER};
    const GLint fontValues[4] = {GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST};
    GLint saved[4];
    for (int i = 0; i < 4; ++i) {
        saved[i] = TextureManager::getIdealTexParameter(names[i]);
        TextureManager::setIdealTexParameter(GL_TEXTURE_2D, names[i], fontValues[i]);
    }
    const GLenum savedEnv = TextureManager::getIdealTexEnvMode();
    TextureManager::setIdealTexEnvMode(GL_MODULATE);
    for (int size = 0; size < FONT_COUNT; ++size)
        mTextures[static_cast<std::size_t>(size)] = TextureManager::loadTexture(kFonts[size].file);
    for (int i = 0; i < 4; ++i)
        TextureManager::setIdealTexParameter(GL_TEXTURE_2D, names[i], saved[i]);
    TextureManager::setIdealTexEnvMode(savedEnv);

    // Bytes that do not appear in the layout keep {-1,-1}, which addGlyph draws as a space.
    for (auto& cell : mGlyphs)
        cell = {-1, -1};
    for (int k = 0; k < LAYOUT_COLUMNS * LAYOUT_ROWS; ++k)
        mGlyphs[static_cast<uint8_t>(kLayout[k])] = {k % LAYOUT_COLUMNS, k / LAYOUT_COLUMNS};

    // Each queue starts with storage for one quad: 8 vertex floats, 8 texture floats and 16 colour
    // floats. addGlyph doubles the storage when it is full.
    for (Queue& queue : mQueues) {
        queue.vertices.resize(8);
        queue.texCoords.resize(8);
        queue.colors.resize(16);
    }
    // The (0,0) bottom entry is what popOffset falls back to.
    mOffsets.push_back({0.0f, 0.0f});
}

void Alphabet::popOffset()
{
    // The top entry becomes the current offset before it is removed.
    mOffset = mOffsets.back();
    // The bottom entry stays: an unbalanced pop must not leave the stack empty.
    if (mOffsets.size() > 1)
        mOffsets.pop_back();
}

void Alphabet::toPixel(float x, float y, int& px, int& py) const
{
    // The current offset is added in console units before conversion; the pixel result is
    // truncated toward zero.
    x += getOffsetX();
    y += getOffsetY();
    consoleToPixel(x, y);
    px = static_cast<int>(x);
    py = static_cast<int>(y);
}

void Alphabet::drawText(const std::string& text, float x, float y, Color color, float alpha, int size)
{
    int px = 0;
    int py = 0;
    toPixel(x, y, px, py);
    drawTextAtPixel(text, px, py, color, alpha, size);
}

namespace {

bool shadowWanted()
{
    static const HashedName name("drawFontBG");
    bool on = false;
    GameVariables::findBool(name, on);
    return on;
}

} // namespace

void Alphabet::drawTextAtPixel(const std::string& text, int x, int y, Color color, float alpha, int size)
{
    const FontInfo& font = fontInfo(size);
    // The shadow setting is read again on each draw call, so a change to drawFontBG takes effect
    // with the next string.
    mShadow = shadowWanted();
    // x0 is the left margin that a newline returns to.
    const int x0 = x;
    for (char c : text)
        queueChar(static_cast<uint8_t>(c), x0, x, y, color, alpha, font, size);
}

void Alphabet::drawColoredText(const std::string& text, const std::string& colors, const std::vector<Color>& palette,
                               float alpha, float x, float y, int size)
{
    int px = 0;
    int py = 0;
    toPixel(x, y, px, py);
    drawColoredTextAtPixel(text, colors, palette, alpha, px, py, size);
}

void Alphabet::drawColoredTextAtPixel(const std::string& text, const std::string& colors,
                                      const std::vector<Color>& palette, float alpha, int x, int y, int size)
{
    const FontInfo& font = fontInfo(size);
    mShadow = shadowWanted();
    // Each character takes the palette entry indexed by the byte at the same position in colors. A
    // missing byte or an index past the palette falls back to green; for example, text "abc" with
    // two colour bytes draws 'c' in the fallback colour.
    const Color fallback(ConsoleColors::greenIndex());
    const int x0 = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        Color color = fallback;
        if (i < colors.size()) {
            const std::size_t code = static_cast<uint8_t>(colors[i]);
            if (code < palette.size())
                color = palette[code];
        }
        queueChar(static_cast<uint8_t>(text[i]), x0, x, y, color, alpha, font, size);
    }
}

void Alphabet::queueChar(uint8_t c, int x0, int& x, int& y, Color color, float alpha, const FontInfo& font, int size)
{
    // A newline moves down one glyph height and back to x0 without queuing a quad. Every other
    // byte queues one or two quads and advances x by the font's advance.
    if (c == '\n') {
        x = x0;
        y += font.glyphHeight;
        return;
    }
    // The shadow is queued first, so the coloured glyph is drawn over it from the same queue.
    if (mShadow)
        addGlyph(c, size, kShadow, alpha, x + 1, y + 1);
    addGlyph(c, size, color, alpha, x, y);
    x += font.advance;
}

void Alphabet::addGlyph(uint8_t c, int size, Color color, float alpha, int x, int y)
{
    const FontInfo& font = kFonts[size];
    Queue& queue = mQueues[static_cast<std::size_t>(size)];
    // Doubling keeps appends cheap on average. The three arrays are resized together, and the
    // pointers below are taken after the resize, so index n is valid in all of them.
    if (queue.count == queue.capacity) {
        queue.capacity *= 2;
        queue.vertices.resize(static_cast<std::size_t>(queue.capacity) * 8);
        queue.texCoords.resize(static_cast<std::size_t>(queue.capacity) * 8);
        queue.colors.resize(static_cast<std::size_t>(queue.capacity) * 16);
    }
    std::array<int, 2> cell = mGlyphs[c];
    // Unmapped characters use the space cell.
    if (cell[0] < 0)
        cell = mGlyphs[' '];

    const float left = static_cast<float>(x) + 0.375f;
    const float top = static_cast<float>(y) + 0.375f;
    const float right = left + static_cast<float>(font.glyphWidth);
    const float bottom = top + static_cast<float>(font.glyphHeight);
    // u starts at the cell's column plus a one-texel inset. v is counted down from 1, so row 0 is
    // the top of the texture.
    const float us = static_cast<float>(cell[0]) * font.cellU + font.texel;
    const float vs = 1.0f - (static_cast<float>(cell[1]) * font.cellV + font.texel);

    const std::size_t n = static_cast<std::size_t>(queue.count);
    float* v = &queue.vertices[n * 8];
    // Corners run top-left, bottom-left, bottom-right, top-right, matching the texture coordinates
    // below.
    v[0] = left, v[1] = top, v[2] = left, v[3] = bottom, v[4] = right, v[5] = bottom, v[6] = right, v[7] = top;
    float* t = &queue.texCoords[n * 8];
    t[0] = us, t[1] = vs, t[2] = us, t[3] = vs - font.glyphV;
    t[4] = us + font.glyphU, t[5] = vs - font.glyphV, t[6] = us + font.glyphU, t[7] = vs;

    // The same colour, with its alpha scaled, goes to all four corners.
    const Color shaded = color.scaleAlpha(alpha);
    float* k = &queue.colors[n * 16];
    for (int corner = 0; corner < 4; ++corner) {
        k[corner * 4 + 0] = shaded.getRedF();
        k[corner * 4 + 1] = shaded.getGreenF();
        k[corner * 4 + 2] = shaded.getBlueF();
        k[corner * 4 + 3] = shaded.getAlphaF();
    }
    ++queue.count;
}

void Alphabet::drawCursor(int line, int column, float x, float y, Color color, float alpha, int size)
{
    // The cursor is a '|' glyph placed in console units. After column 0 it sits half a character
    // back from the end of that many characters; at column 0 it sits a quarter character left of
    // x.
    y += static_cast<float>(line) * charHeightConsole(size);
    if (column != 0)
        x += textWidthConsole(column, size) - charWidthConsole(size) / 2.0f;
    else
        x -= charWidthConsole(size) / 4.0f;
    int px = 0;
    int py = 0;
    toPixel(x, y, px, py);
    addGlyph('|', size, color, alpha, px, py);
}

void Alphabet::beginTextState()
{
    // Turns blend and the three client arrays on and depth test and culling off. endTextState sets
    // fixed values in return, not the ones that were in place before.
    GLStateCache::enable(GL_BLEND);
    glTable().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    GLStateCache::enableClientState(GL_TEXTURE_COORD_ARRAY);
    GLStateCache::enableClientState(GL_COLOR_ARRAY);
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::disable(GL_DEPTH_TEST);
    GLStateCache::disable(GL_CULL_FACE);
}

void Alphabet::endTextState()
{
    GLStateCache::enable(GL_DEPTH_TEST);
    GLStateCache::enable(GL_CULL_FACE);
    GLStateCache::disable(GL_BLEND);
    GLStateCache::disableClientState(GL_VERTEX_ARRAY);
    GLStateCache::disableClientState(GL_TEXTURE_COORD_ARRAY);
    GLStateCache::disableClientState(GL_COLOR_ARRAY);
}

void Alphabet::flush()
{
    GLFunctionTable& gl = glTable();
    beginTextState();
    checkGL("text state");

    GLDisplayManager& display = consoleDisplay();
    const int width = display.getWidth();
    const int height = display.getHeight();
    GLStateCache::setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // The origin is at the top left in pixels, with y growing downward, matching the pixel
    // positions held in the queues.
    gl.glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    if (ErrorLog::isEnabled('e'))
        graphics::printGLErrors(std::string(kLocation) + " (projection) resX = " + std::to_string(width) +
                                "resY = " + std::to_string(height));
    else
        gl.glGetError();

    for (int size = 0; size < FONT_COUNT; ++size) {
        Queue& queue = mQueues[static_cast<std::size_t>(size)];
        graphics::Texture* texture = TextureManager::getTexture(mTextures[static_cast<std::size_t>(size)]);
        // Each texture is bound even when its queue is empty; a texture that needs caching is
        // cached before it is bound.
        if (texture != nullptr) {
            if (texture->needsCaching())
                texture->cache();
            texture->bind();
        }
        if (queue.count > 0) {
            gl.glVertexPointer(2, GL_FLOAT, 0, queue.vertices.data());
            gl.glTexCoordPointer(2, GL_FLOAT, 0, queue.texCoords.data());
            gl.glColorPointer(4, GL_FLOAT, 0, queue.colors.data());
            // Four vertices per quad. Resetting count empties the queue for the next flush while
            // keeping its storage.
            gl.glDrawArrays(GL_QUADS, 0, queue.count * 4);
            queue.count = 0;
        }
        checkGL(kFonts[size].name);
    }

    endTextState();
    checkGL("end of text state");
}

int Alphabet::textWidth(int count, int size)
{
    const FontInfo& font = fontInfo(size);
    // Width of count glyphs is one full glyph plus count-1 advances; for example, 3 glyphs of
    // width 7 with advance 6 give 7+12=19.
    if (count <= 0)
        return 0;
    // A layout script's column count can be any int: the width saturates at the int range.
    const int64_t width = font.glyphWidth + int64_t{font.advance} * (count - 1);
    return width < std::numeric_limits<int>::max() ? static_cast<int>(width) : std::numeric_limits<int>::max();
}

namespace {

float pixelsToConsoleX(float pixels)
{
    // Passes the length with a zero partner through pixelToConsole and returns that coordinate as
    // it comes back.
    float y = 0.0f;
    pixelToConsole(pixels, y);
    return pixels;
}

float pixelsToConsoleY(float pixels)
{
    float x = 0.0f;
    pixelToConsole(x, pixels);
    return pixels;
}

} // namespace

float Alphabet::charWidthConsole(int size) { return pixelsToConsoleX(static_cast<float>(charWidth(size))); }
float Alphabet::charHeightConsole(int size) { return pixelsToConsoleY(static_cast<float>(charHeight(size))); }
float Alphabet::charAdvanceConsole(int size) { return pixelsToConsoleX(static_cast<float>(charAdvance(size))); }
float Alphabet::textWidthConsole(int count, int size)
{
    return pixelsToConsoleX(static_cast<float>(textWidth(count, size)));
}

int Alphabet::wholeConsoleUnits(float size)
{
    // NaN gives 0, values beyond the int range saturate, and others truncate toward zero; for
    // example, 3.9 gives 3 and -3.9 gives -3.
    if (std::isnan(size))
        return 0;
    if (size >= 2147483520.0f) // the largest float below 2^31
        return std::numeric_limits<int>::max();
    if (size <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(size));
}

Alphabet::FONTSIZE Alphabet::getFontToFitConsole(int boxWidth, int boxHeight, int columns, int rows)
{
    float pixelWidth = static_cast<float>(boxWidth);
    float pixelHeight = static_cast<float>(boxHeight);
    // The box is in console units and is converted to pixels. The row height is the pixel height
    // per row, or 0 when rows is 0, so that no font fits.
    consoleToPixel(pixelWidth, pixelHeight);
    const int rowHeight = rows > 0 ? static_cast<int>(pixelHeight / static_cast<float>(rows)) : 0;
    // The largest font is tried first, so the biggest one that fits both a row's height and the
    // width of columns characters wins.
    for (FONTSIZE size : {Large, Medium, Small}) {
        if (charHeight(size) <= rowHeight && static_cast<float>(textWidth(columns, size)) <= pixelWidth)
            return size;
    }

    // Layout scripts choose the boxes: say what would fit, then go on with the smallest font.
    ErrorLog::error("Alphabet::getFontToFitConsole: can't put %dx%d chars into %dx%d space\n", columns, rows,
                    boxWidth, boxHeight);
    for (FONTSIZE size : {Small, Medium, Large}) {
        // The most n with textWidth(n) within the width, without counting up to it.
        const FontInfo& font = kFonts[size];
        // The box and the counts come from scripts: the figures saturate at the int range.
        const int fitColumns = pixelWidth < static_cast<float>(font.glyphWidth)
                                   ? 0
                                   : wholeConsoleUnits((pixelWidth - static_cast<float>(font.glyphWidth)) /
                                                           static_cast<float>(font.advance) +
                                                       1.0f);
        const int fitRows = wholeConsoleUnits(pixelHeight / static_cast<float>(charHeight(size)));
        ErrorLog::error("For %s font, try %dx%d chars, or %dx%d box\n", kFonts[size].name, fitColumns, fitRows,
                        wholeConsoleUnits(textWidthConsole(columns, size)),
                        wholeConsoleUnits(static_cast<float>(rows) * charHeightConsole(size)));
    }
    // Logs the call stack, then returns Small even though it does not fit either.
    ErrorLog::dumpTraceBack();
    return Small;
}
