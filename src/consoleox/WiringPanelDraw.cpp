// The wiring panel's drawing in the console's 2-D pass: clipped to the panel, in panel
// units, the wires with their travelling pulse, then their tags, then the tiles, then the
// overlay of a drag in progress.

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "consoleox/WireTagPlacer.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"

namespace {

// Start of the texture's u range used for wires and tags; each wire's pulse slides the range down
// from here.
constexpr float kU0 = 0.07f;
constexpr float kU1 = 1.0f;
// Length of the pulse cycle in milliseconds; the texture moves only during the first kPulseLength
// of each cycle and is still for the rest.
constexpr int32_t kPulsePeriod = 3000;
constexpr int32_t kPulseLength = 400;
constexpr float kTagHalfLength = 55.0f;
constexpr float kSelectionMargin = 12.5f;

// Loads the texture only while the slot is null. If the load yields null, the next call tries
// again.
graphics::Texture* loadOnce(graphics::Texture*& slot, const char* name)
{
    if (slot == nullptr)
        slot = TextureManager::getTexture(TextureManager::loadTexture(name));
    return slot;
}

graphics::Texture* wireTexture()
{
    static graphics::Texture* texture = nullptr;
    return loadOnce(texture, "textures/txbs_wiretex.tga");
}

graphics::Texture* tagTexture()
{
    static graphics::Texture* texture = nullptr;
    return loadOnce(texture, "textures/txbs_wiretag_arrow.tga");
}

// Tile textures by lower-cased name, loaded on first use and kept for the run.
graphics::Texture* tileTexture(const std::string& name)
{
    // Kept for the run. Every name returns the texture stored at its first load, including a null
    // result.
    static std::map<std::string, graphics::Texture*> textures;
    std::string key = name;
    // Lower-casing makes "Tile.TGA" and "tile.tga" share one entry and one load.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key.empty())
        return nullptr;
    auto found = textures.find(key);
    if (found == textures.end())
        found = textures.emplace(key, TextureManager::getTexture(TextureManager::loadTexture(key))).first;
    return found->second;
}

Color wireColor(const LogicalWire& wire, float alpha)
{
    return Color(wire.getWireColor() + 1).scaleAlpha(alpha);
}

struct WireEnds {
    math::Point start;
    math::Point end;
};

// The wire stores its ends as offsets from each tile's panel position. Panel y becomes GL z in the
// y = 0 plane. Example: source at (500, 200) with offset (125, 250) gives a start of (625, 0,
// 450).
WireEnds wireEnds(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& destination)
{
    return {math::Point(source.getPanelX() + wire.getSourceX(), 0.0f, source.getPanelY() + wire.getSourceY()),
            math::Point(destination.getPanelX() + wire.getDestX(), 0.0f,
                        destination.getPanelY() + wire.getDestY())};
}

// An axis-aligned quad in the x-z plane. u runs from 0 at x0 to 1 at x1, and v runs from 1 at z0
// to 0 at z1.
void quad(float x0, float z0, float x1, float z1)
{
    GLFunctionTable& gl = glTable();
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0.0f, 1.0f);
    gl.glVertex3f(x0, 0.0f, z0);
    gl.glTexCoord2f(0.0f, 0.0f);
    gl.glVertex3f(x0, 0.0f, z1);
    gl.glTexCoord2f(1.0f, 0.0f);
    gl.glVertex3f(x1, 0.0f, z1);
    gl.glTexCoord2f(1.0f, 1.0f);
    gl.glVertex3f(x1, 0.0f, z0);
    gl.glEnd();
}

WireTagPlacer& framePlacer()
{
    static WireTagPlacer placer;
    return placer;
}

} // namespace

// The subtraction is done in 64 bits so that it cannot overflow. C++ % keeps the sign of the
// difference, so a negative phase is lifted by one period. Example: now 1000, ctime 5500 gives
// -4500 % 3000 = -1500, and the result is 1500.
int32_t wirePulsePhase(int32_t now, int32_t ctime)
{
    const int64_t phase = (static_cast<int64_t>(now) - ctime) % kPulsePeriod;
    return static_cast<int32_t>(phase < 0 ? phase + kPulsePeriod : phase);
}

void WiringPanel::enableClipping()
{
    GLFunctionTable& gl = glTable();
    const double w = getWidth(), h = getHeight();
    // The four planes keep 0 <= x <= width and 0 <= z <= height. OpenGL fixes a clip plane in the
    // modelview current at glClipPlane. drawSelf therefore calls this before pushPanelTransform,
    // so the planes bound the panel itself and not the zoomed, panned design.
    const GLdouble planes[4][4] = {{1, 0, 0, 0}, {-1, 0, 0, w}, {0, 0, 1, 0}, {0, 0, -1, h}};
    for (int i = 0; i < 4; ++i) {
        gl.glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
        GLStateCache::enable(GL_CLIP_PLANE0 + i);
    }
}

void WiringPanel::disableClipping()
{
    for (int i = 0; i < 4; ++i)
        GLStateCache::disable(GL_CLIP_PLANE0 + i);
}

void WiringPanel::pushPanelTransform()
{
    GLFunctionTable& gl = glTable();
    gl.glPushMatrix();
    // Applied to a point in reverse order: pan, then scale by 1/zoom, then centre. A panel point p
    // lands at width/2 + (p + pan)/zoom. Example: with zoom 0.5 and no pan, panel x 100 lands 200
    // to the right of the centre.
    gl.glTranslatef(getWidth() / 2.0f, 0.0f, getHeight() / 2.0f);
    gl.glScalef(1.0f / mZoom, 1.0f, 1.0f / mZoom);
    gl.glTranslatef(mPanX, 0.0f, mPanY);
}

void WiringPanel::popPanelTransform() { glTable().glPopMatrix(); }

void WiringPanel::drawSelf()
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return; // no design in the current slot: an empty panel
    const float alpha = getAlpha();
    enableClipping();
    pushPanelTransform();
    // Tags are placed for the whole design before any wire or tag is drawn.
    framePlacer().placeTags(*ws);

    // Wires, then tags over them: matching unselected ones first, the selected one last.
    for (int pass = 0; pass < 2; ++pass) {
        const LogicalWire* selected = nullptr;
        const ComponentProxy* selectedEnds[2] = {nullptr, nullptr};
        for (int32_t i = 0; i < ws->getNumWires(); ++i) {
            const LogicalWire& wire = *ws->getWire(i);
            if (!wire.matchesWireColor(mCurrentWireColor))
                continue;
            const ComponentProxy* source = ws->getProxyByID(wire.getSourceCompID());
            const ComponentProxy* dest = ws->getProxyByID(wire.getDestCompID());
            if (source == nullptr || dest == nullptr)
                continue; // a wire with a missing end is not drawn
            if (wire.isSelected()) {
                selected = &wire;
                selectedEnds[0] = source;
                selectedEnds[1] = dest;
            } else if (pass == 0) {
                drawWire(wire, *source, *dest, alpha);
            } else {
                drawWireTag(wire, *source, *dest, alpha);
            }
        }
        if (selected != nullptr) {
            if (pass == 0)
                drawWire(*selected, *selectedEnds[0], *selectedEnds[1], alpha);
            else
                drawWireTag(*selected, *selectedEnds[0], *selectedEnds[1], alpha);
        }
    }

    // Runs after the wires and before the tile loop, so the tiles are drawn after any placement
    // this makes.
    placeUnplacedComponents();
    for (int32_t i = 0; i < ws->getNumProxies(); ++i)
        if (const ComponentProxy* p = ws->getProxy(i))
            drawTile(*p, -getWidth(), -getHeight(), getWidth(), getHeight(), 1.0f, alpha);

    // The overlay uses the same test as completeTileDrag. Over no tile, or back on the start tile,
    // the drag is a move and shows outlines. Over another tile, with one component selected and a
    // wire allowed, it shows the wire that release would create.
    if (mDragMode == 2) {
        drawRubberBand();
    } else if (mDragMode == 3) {
        const ComponentProxy* current = viewProxy(mDragCurId);
        if (current == nullptr || mDragCurId == mDragStartId) {
            drawMovingOutlines();
        } else if (numSelectedComponents() == 1) {
            const ComponentProxy* start = viewProxy(mDragStartId);
            if (start != nullptr && canWire(*start, *current))
                drawPendingWire();
        }
    }
    // Clipping is switched off before the matrix is popped, so later drawing is unclipped.
    disableClipping();
    popPanelTransform();
}

void WiringPanel::drawTile(const ComponentProxy& component, float, float, float, float, float brightness, float alpha)
{
    GLFunctionTable& gl = glTable();
    const float x = component.getPanelX(), z = component.getPanelY();
    graphics::Texture* texture = tileTexture(component.getTextureName());
    if (texture != nullptr && texture->needsCaching())
        texture->cache();
    // The selection mark is an untextured light grey square, 12.5 units wider on every side and
    // drawn first, so only a border shows around the tile. Example: a tile at (0, 0) gets a square
    // from -12.5 to 262.5.
    if (component.isSelected()) {
        GLStateCache::disable(GL_TEXTURE_2D);
        gl.glColor4f(0.8f, 0.8f, 0.8f, alpha);
        quad(x - kSelectionMargin, z - kSelectionMargin, x + TILE_WIDTH + kSelectionMargin,
             z + TILE_HEIGHT + kSelectionMargin);
        GLStateCache::enable(GL_TEXTURE_2D);
    }
    if (texture != nullptr) {
        texture->bind();
        gl.glColor4f(brightness, brightness, brightness, alpha);
    } else {
        GLStateCache::disable(GL_TEXTURE_2D);
        gl.glColor4ub(static_cast<GLubyte>(63.0f * brightness), static_cast<GLubyte>(111.0f * brightness),
                      static_cast<GLubyte>(150.0f * brightness), static_cast<GLubyte>(255.0f * alpha));
    }
    quad(x, z, x + TILE_WIDTH, z + TILE_HEIGHT);
    if (texture == nullptr)
        GLStateCache::enable(GL_TEXTURE_2D);
}

void WiringPanel::drawTileCentred(const ComponentProxy& component, float alpha)
{
    GLFunctionTable& gl = glTable();
    gl.glPushMatrix();
    // Drawn outside the panel's own pass, so the panel's position is added first. The half-tile
    // shift then puts the component's panel position at the tile's centre rather than its corner.
    gl.glTranslatef(getPosition().position.x, 0.0f, getPosition().position.z);
    pushPanelTransform();
    gl.glTranslatef(-TILE_WIDTH / 2.0f, 0.0f, -TILE_HEIGHT / 2.0f);
    drawTile(component, -100000.0f, -100000.0f, 100000.0f, 100000.0f, 1.0f, alpha);
    popPanelTransform();
    gl.glPopMatrix();
}

void WiringPanel::drawWire(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& destination,
                           float alpha)
{
    const WireEnds ends = wireEnds(wire, source, destination);
    GuiDrawer drawer;
    float u0 = kU0, u1 = kU1;
    const int32_t now = static_cast<int32_t>(event::EventQueue::clock()->getMillisecondsSinceStart());
    const int32_t phase = wirePulsePhase(now, wire.getCtime());
    // During the first 400 ms of each cycle, both u ends drop 0.0025 per millisecond, moving the
    // texture along the wire. Example: at phase 200, u0 = 0.07 - 0.5 = -0.43 and u1 = 0.5. After
    // that the range is back at rest.
    if (phase < kPulseLength) {
        u0 -= 0.0025f * static_cast<float>(phase);
        u1 -= 0.0025f * static_cast<float>(phase);
    }
    drawer.setTexStart(u0);
    drawer.setTexEnd(u1);
    const std::vector<math::Point> line = {ends.start, ends.end};
    // A selected wire first gets a white 20-wide line, and the 15-wide coloured line over it
    // leaves a white edge.
    if (wire.isSelected())
        drawer.drawLines(line, Color(255, 255, 255).scaleAlpha(alpha), false, 20.0f, true, wireTexture());
    drawer.drawLines(line, wireColor(wire, alpha), false, 15.0f, true, wireTexture());
}

void WiringPanel::drawWireTag(const LogicalWire& wire, const ComponentProxy& source,
                              const ComponentProxy& destination, float alpha)
{
    const WireEnds ends = wireEnds(wire, source, destination);
    const float t = wire.getTagPosition();
    const float dx = ends.end.x - ends.start.x, dz = ends.end.z - ends.start.z;
    // The tag sits at fraction t along the wire. b is the wire's direction scaled to 55 units, and
    // it is zero for a zero-length wire to avoid dividing by zero. Example: a wire from (0, 0) to
    // (300, 400) has length 500, so b = (33, 44), and t = 0.5 gives p = (150, 200).
    const math::Point p(ends.start.x + t * dx, 0.0f, ends.start.z + t * dz);
    const float length = std::sqrt(dx * dx + dz * dz);
    const float bx = length > 0.0f ? dx / length * kTagHalfLength : 0.0f;
    const float bz = length > 0.0f ? dz / length * kTagHalfLength : 0.0f;
    const auto along = [&](float k) { return math::Point(p.x + k * bx, 0.0f, p.z + k * bz); };
    GuiDrawer drawer;
    drawer.setTexStart(kU0);
    drawer.setTexEnd(kU1);
    // The coloured outer strip runs from -66 to 82.5 units around p, and the inner strip from -55
    // to 55. The outer strip therefore shows as a border, longer towards the destination end.
    drawer.drawLines({along(-1.2f), along(1.5f)}, wireColor(wire, alpha), false, 30.0f, true, tagTexture());
    const Color inner = wire.isSelected() ? Color(255, 255, 255) : Color(200, 200, 200);
    drawer.drawLines({along(-1.0f), along(1.0f)}, Color(inner).scaleAlpha(alpha), false, 20.0f, true, tagTexture());
}

void WiringPanel::drawRubberBand()
{
    GuiDrawer drawer;
    // A closed loop through the four corners of the rectangle between the drag's start and current
    // points, in panel units.
    drawer.drawLines({math::Point(mDragCurX, 0.0f, mDragCurY), math::Point(mDragCurX, 0.0f, mDragStartY),
                      math::Point(mDragStartX, 0.0f, mDragStartY), math::Point(mDragStartX, 0.0f, mDragCurY)},
                     mDragColour, true, mZoom, false, nullptr);
    // Texturing is left on for whatever is drawn next.
    GLStateCache::enable(GL_TEXTURE_2D);
}

void WiringPanel::drawMovingOutlines()
{
    // Not null-checked: drawSelf calls this only after it has returned for an absent design.
    const WSMWiringState* ws = viewState();
    // Uses the same offset that completeTileDrag applies on release, so each outline shows where
    // its selected tile will land.
    const float dx = mDragCurX - mDragStartX, dy = mDragCurY - mDragStartY;
    GuiDrawer drawer;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p == nullptr || !p->isSelected())
            continue;
        const float x0 = p->getPanelX() + dx, y0 = p->getPanelY() + dy;
        const float x1 = x0 + TILE_WIDTH, y1 = y0 + TILE_HEIGHT;
        drawer.drawLines({math::Point(x0, 0.0f, y0), math::Point(x0, 0.0f, y1), math::Point(x1, 0.0f, y1),
                          math::Point(x1, 0.0f, y0)},
                         mDragColour, true, mZoom, false, nullptr);
    }
    GLStateCache::enable(GL_TEXTURE_2D);
}

void WiringPanel::drawPendingWire()
{
    GuiDrawer drawer;
    drawer.drawLines({math::Point(mDragStartX, 0.0f, mDragStartY), math::Point(mDragCurX, 0.0f, mDragCurY)},
                     mDragColour, false, 10.0f * mZoom, false, nullptr);
    GLStateCache::enable(GL_TEXTURE_2D);
}
