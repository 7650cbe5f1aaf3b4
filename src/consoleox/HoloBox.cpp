/*
 * Builds and shows a grid of bricks, one row per category. Each class file under "Components/" +
 * dir is turned into a brick by the factory, and its script's getGroup picks the brick's row in
 * mAllRows. filterLegalItems copies the bricks the scenario allows into mDisplayedBricks and hands
 * the row lengths to the navigator. From then on, selection, scrolling, hit testing and drawing
 * all work on displayed rows and the navigator's cells. The file-level pointer positions hold the
 * state of the one right-drag scroll in progress, which runs from a right press on a brick,
 * through mouse moves, to the right release.
 */
#include "consoleox/HoloBox.h"

#include <map>

#include "consoleox/Loading.h"
#include "consoleui/Console2D.h"
#include "consoleui/GuiDrawer.h"
#include "consoleui/MouseCursor.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/GLEntryPoints.h"
#include "platforms/Mouse.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "util/assets/AssetTree.h"
#include "vm/Qelfunc.h"
#include "vm/VMProxy.h"

namespace {

// Only one box scrolls at a time: the raw pointer where the scroll began and where it was
// at the previous move.
int32_t savedMouseX = 0;
// The saved position is where the pointer is put back on release; the last position gives the
// delta of each move.
int32_t savedMouseY = 0;
int32_t lastMouseX = 0;
int32_t lastMouseY = 0;

// Categories that differ only in letter case share one row, and rows come out sorted
// alphabetically with case ignored.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return compareNoCase(a, b) < 0; }
};

} // namespace

// Gives the navigator the 9 by 1 window from the member defaults; with no row lengths yet the
// navigator keeps its scroll.
HoloBox::HoloBox() { mNavigator.setVisibleSize(mVisibleColumns, mVisibleRows); }

HoloBox::~HoloBox() = default;

ConsoleComponent* HoloBox::findComponentWithName(const std::string& name) { return componentWithName(name); }

// The box answers for its own name first, then searches every row, including rows hidden by
// filtering, returning the first brick or sub-component that matches.
ConsoleComponent* HoloBox::componentWithName(const std::string& name)
{
    if (ConsoleComponent::componentWithName(name) != nullptr) {
        if (ErrorLog::isEnabled('n'))
            ErrorLog::writeLine("HoloBox::componentWithName(" + name + ") found it");
        return this;
    }
    for (int32_t r = 0; r < mAllRows.Count(); ++r)
        for (const RCPtr<HoloBoxBrick>& brick : mAllRows[r])
            if (ConsoleComponent* found = brick->findComponentWithName(name))
                return found;
    return nullptr;
}

// Only displayed bricks are updated here; a hidden brick picks up the box's alpha when
// filterLegalItems shows it again.
void HoloBox::setAlpha(float alpha)
{
    ConsoleComponent::setAlpha(alpha);
    for (int32_t r = 0; r < mDisplayedBricks.Count(); ++r)
        for (const RCPtr<HoloBoxBrick>& brick : mDisplayedBricks[r])
            brick->setAlpha(alpha);
}

// Clearing mAllRows first makes a second call replace the rows instead of appending to them.
void HoloBox::populateBricks(const std::string& dir, BrickFactory& factory)
{
    std::set<std::string> files;
    AssetTree::getInstance().findMatchingFiles("Components/" + dir, "vmf", files);
    mAllRows = Rows();
    populateComponents(dir, files, factory);
}

void HoloBox::populateComponents(const std::string& dir, const std::set<std::string>& files, BrickFactory& factory)
{
    CallTrace trace("populateBricks", __FILE__, __LINE__);
    std::map<std::string, Row, NoCaseLess> categories;
    for (const std::string& path : files) {
        RCPtr<HoloBoxBrick> brick = factory.makeBrickFromFile(path);
        if (!brick || !brick->hasVMProxy())
            continue;
        VirtualMachine* vm = brick->getVM();
        if (vm == nullptr) {
            ErrorLog::error("HoloBox::populateComponents(): vm != NULL (%s)\n", path.c_str());
            continue;
        }
        // The script's getGroup names the row; "Misc" is the default, and an empty answer is also
        // mapped to "Misc".
        Qelfunc<std::string> group(vm, nullptr, std::string("Misc"));
        group.call("getGroup");
        const std::string category = group.result().empty() ? std::string("Misc") : group.result();
        if (ErrorLog::isEnabled('h'))
            ErrorLog::writeLine("HoloBox::populateComponents(" + dir + ") found " + path + " category " + category);
        // With dir "Chassis" and class "Tank" the brick becomes "ChassisBrick.Tank"; with no dir
        // the factory's name is kept.
        if (!dir.empty()) {
            brick->setName(dir + "Brick." + vm->getName());
            if (ErrorLog::isEnabled('n'))
                ErrorLog::writeLine("HoloBox::populateBricks() adding brick named '" + brick->getName() + "'");
        }
        // Square at the box's height; drawSelf rescales it to the cell each frame.
        brick->setSize(getHeight(), getHeight());
        categories[category].push_back(brick);
        drawFrameIfLoading();
    }
    // New categories are appended after any rows already present, in the map's case-insensitive
    // order, so row indices follow that order.
    for (auto& [category, bricks] : categories) {
        const int32_t index = mAllRows.Count();
        mAllRows.add(index, category, bricks);
        if (ErrorLog::isEnabled('h'))
            ErrorLog::writeLine("Copied category " + category + " to holobox row " + std::to_string(index));
    }
    // The displayed rows must be rebuilt, or the new bricks would stay hidden from selection and
    // drawing.
    filterLegalItems();
}

// The text is ignored; callers only trigger the event.
bool HoloBox::sendContentChange(const std::string&)
{
    sendFromBox(event::ContentChange);
    return true;
}

void HoloBox::sendFromBox(int32_t type) { sendEvent(event::Event(type, getName()), false); }

// Displayed row indices differ from mAllRows indices once rows drop out. With all rows A, B, C and
// no legal brick in B, A is displayed row 0 and C is row 1, and both keep their names. The
// selection is not reset here.
void HoloBox::filterLegalItems()
{
    CallTrace trace("filterLegalItems", __FILE__, __LINE__);
    // Rows without a legal brick vanish, the rows below move up.
    Rows displayed;
    for (int32_t r = 0; r < mAllRows.Count(); ++r) {
        Row legal;
        for (const RCPtr<HoloBoxBrick>& brick : mAllRows[r])
            if (brick->isLegal())
                legal.push_back(brick);
        if (legal.empty())
            continue;
        // Bricks added after the console faded in show at the box's alpha.
        for (const RCPtr<HoloBoxBrick>& brick : legal)
            brick->setAlpha(getAlpha());
        displayed.add(displayed.Count(), mAllRows.nameAt(r), legal);
    }
    mDisplayedBricks = displayed;
    std::vector<int32_t> lengths;
    for (int32_t r = 0; r < mDisplayedBricks.Count(); ++r)
        lengths.push_back(static_cast<int32_t>(mDisplayedBricks[r].size()));
    // The navigator clamps scrolling and selection to these lengths, so it must change whenever
    // the displayed rows do.
    mNavigator.setRowLengths(lengths);
    sendContentChange();
}

// A column past the row's end gives null, e.g. column 3 in a row of 3 bricks.
HoloBoxBrick* HoloBox::displayedBrick(int32_t column, int32_t row) const
{
    if (row < 0 || row >= mDisplayedBricks.Count() || column < 0)
        return nullptr;
    const Row& bricks = mDisplayedBricks[row];
    return column < static_cast<int32_t>(bricks.size()) ? bricks[static_cast<size_t>(column)].get() : nullptr;
}

std::string HoloBox::getNameForIndex(int32_t column, int32_t row) const
{
    const HoloBoxBrick* brick = displayedBrick(column, row);
    return brick != nullptr ? brick->getName() : std::string();
}

// Selecting the current cell sends nothing. Otherwise the previous brick is first unselected by
// name. Negative coordinates clear the selection.
void HoloBox::selectCell(int32_t column, int32_t row, bool animate)
{
    int32_t oldColumn = 0;
    int32_t oldRow = 0;
    mNavigator.getSelectedCell(oldColumn, oldRow);
    if (column == oldColumn && row == oldRow)
        return;
    if (!mSelectionName.empty()) {
        event::Event unselect(event::HoloUnselectNotify, getName());
        unselect.s = mSelectionName;
        sendEvent(unselect, false);
    }
    if (column < 0 || row < 0) {
        mSelectionName.clear();
        mNavigator.setSelectedCell(-1, -1);
        return;
    }
    if (row >= mDisplayedBricks.Count())
        return;
    // A column past the row's end is pulled back to the last brick: in a row of 4, column 7
    // becomes 3.
    const auto length = static_cast<int32_t>(mDisplayedBricks[row].size());
    if (column >= length && length > 0)
        column = length - 1;
    mSelectionName = getNameForIndex(column, row);
    event::Event selected(event::HoloSelectNotify, getName(), {}, column, row);
    selected.s = mSelectionName;
    sendEvent(selected, false);
    if (HoloBoxBrick* brick = displayedBrick(column, row))
        brick->select();
    // The navigator takes a relative move. From no selection (-1, -1) to (0, 0) the move is (1,
    // 1), which lands on row 0 and column 0.
    mNavigator.moveSelection(column - oldColumn, row - oldRow, animate, animate);
}

// A name that matches no displayed brick leaves (-1, -1), so selectCell clears the selection.
void HoloBox::selectByName(const std::string& name, bool animate)
{
    if (name == mSelectionName)
        return;
    int32_t column = -1;
    int32_t row = -1;
    findBrick(name, column, row);
    selectCell(column, row, animate);
}

// Rows are scanned top to bottom and each row left to right, so the first match in that order
// wins.
bool HoloBox::findBrick(const std::string& name, int32_t& column, int32_t& row) const
{
    for (int32_t r = 0; r < mDisplayedBricks.Count(); ++r) {
        const Row& bricks = mDisplayedBricks[r];
        for (size_t c = 0; c < bricks.size(); ++c)
            if (componentNamesMatch(bricks[c]->getName(), name)) {
                column = static_cast<int32_t>(c);
                row = r;
                return true;
            }
    }
    column = row = -1;
    return false;
}

RCPtr<HoloBoxBrick> HoloBox::findBrickInAllRows(const std::string& name) const
{
    for (int32_t r = 0; r < mAllRows.Count(); ++r)
        for (const RCPtr<HoloBoxBrick>& brick : mAllRows[r])
            if (componentNamesMatch(brick->getName(), name))
                return brick;
    return RCPtr<HoloBoxBrick>();
}

int32_t HoloBox::getSelectedRow() const
{
    int32_t column = 0;
    int32_t row = 0;
    mNavigator.getSelectedCell(column, row);
    return row;
}

// Takes the row by looking up the selected name, not from the navigator's cell.
bool HoloBox::isSelectionBelowFirstRow() const
{
    int32_t column = -1;
    int32_t row = -1;
    findBrick(mSelectionName, column, row);
    return row > 0;
}

// With 9 visible columns, a box 450 units wide gives cells 50 wide.
bool HoloBox::cellSize(float& cellW, float& cellH) const
{
    cellW = getWidth() / mVisibleColumns;
    cellH = getHeight() / mVisibleRows;
    return cellW > 0.0f && cellH > 0.0f;
}

bool HoloBox::handleComponentEvent(const event::Event& e)
{
    CallTrace trace("cchandle", __FILE__, __LINE__);
    bool handled = false;
    bool offerToBricksOnly = false;
    // Old minus new position makes the content follow the pointer. The pixel delta becomes console
    // units, then fractions of cells. When the drag pushes the selection out of view, it is
    // stepped one cell back in, without animation. Every move is consumed while scrolling, so
    // bricks never see it.
    if (e.type == event::MouseMove && mScrolling) {
        const Mouse* mouse = Mouse::getInstance();
        const int32_t x = mouse->getRawX();
        const int32_t y = mouse->getRawY();
        float dx = static_cast<float>(lastMouseX - x);
        float dy = static_cast<float>(lastMouseY - y);
        pixelToConsole(dx, dy);
        float cellW = 0.0f;
        float cellH = 0.0f;
        if (cellSize(cellW, cellH)) {
            mNavigator.scrollBy(dx / cellW, dy / cellH);
            int32_t stepX = 0;
            int32_t stepY = 0;
            if (mNavigator.selectionOutsideView(stepX, stepY)) {
                int32_t column = 0;
                int32_t row = 0;
                mNavigator.getSelectedCell(column, row);
                selectCell(column + stepX, row + stepY, false);
            }
        }
        lastMouseX = x;
        lastMouseY = y;
        return true;
    }
    // Shows the cursor, puts the pointer back where the drag began and eases the scroll onto whole
    // cells. The direct release is consumed; the notify form is still offered to the bricks but
    // skips the box's own handling.
    if ((e.type == event::MouseUpRight || e.type == event::MouseUpRightNotify) && mScrolling) {
        MouseCursor::getInstance().setVisible(true);
        Mouse* mouse = Mouse::getInstance();
        mouse->setX(savedMouseX);
        mouse->setY(savedMouseY);
        mScrolling = false;
        mNavigator.snapToCells(true);
        event::EventQueue::post(event::Event(event::HoloScrollCompletedUI));
        if (e.type == event::MouseUpRight)
            return true;
        offerToBricksOnly = true;
    }
    if (!offerToBricksOnly) {
        // Requests that arrive while the navigator is still animating are dropped. When e.i is at
        // least 1, e.x and e.y are relative to the selection: from (2, 0), e.x = 1 selects (3, 0).
        // Otherwise they are absolute.
        if (e.type == event::DoHoloScroll && mNavigator.isAtRest()) {
            int32_t baseColumn = 0;
            int32_t baseRow = 0;
            if (e.i >= 1) {
                mNavigator.getSelectedCell(baseColumn, baseRow);
                if (baseColumn < 0 || baseRow < 0)
                    baseColumn = baseRow = 0;
            }
            event::EventQueue::post(event::Event(event::HoloScrollUI));
            selectCell(baseColumn + e.x, baseRow + e.y, true);
        } else if (e.type == event::ScenarioSelected) {
            filterLegalItems();
            selectCell(0, 0, true);
        }
        // Only names this box or one of its bricks answers to are acted on.
        if (e.type == event::MouseDownLeftNotify && !e.s.empty() && findComponentWithName(e.s) != nullptr) {
            selectByName(e.s, true);
        } else if (e.type == event::MouseDownRightNotify && !e.s.empty() && findComponentWithName(e.s) != nullptr) {
            MouseCursor::getInstance().setVisible(false);
            const Mouse* mouse = Mouse::getInstance();
            savedMouseX = lastMouseX = mouse->getRawX();
            savedMouseY = lastMouseY = mouse->getRawY();
            mScrolling = true;
            event::EventQueue::post(event::Event(event::HoloScrollStartUI));
        }
    }
    // Only untargeted events are passed down. The first brick that handles the event ends the
    // search.
    if (e.target.empty() && mDisplayedBricks.Count() > 0) {
        // Held while offered: a brick's handler may change the rows.
        const Rows rows = mDisplayedBricks;
        for (int32_t r = 0; r < rows.Count(); ++r)
            for (const RCPtr<HoloBoxBrick>& brick : rows[r])
                if (brick->handleEvent(e))
                    return true;
    }
    return handled;
}

// An empty name from the base class is passed straight on.
std::string HoloBox::componentNameAt(float x, float y)
{
    if (ConsoleComponent::componentNameAt(x, y).empty())
        return std::string();
    float cellW = 0.0f;
    float cellH = 0.0f;
    if (!cellSize(cellW, cellH))
        return getName();
    float sx = 0.0f;
    float sy = 0.0f;
    mNavigator.getScrollPosition(sx, sy);
    const math::Point& at = getPosition().position;
    // The console plane is x-z, so the row comes from z. With at.x = 0, x = 120, sx = 1.5 and
    // cellW = 50, (120 + 75) / 50 = 3.9 gives column 3.
    const auto column = static_cast<int32_t>((x - at.x + sx * cellW) / cellW);
    const auto row = static_cast<int32_t>((y - at.z + sy * cellH) / cellH);
    // A cell that is scrolled out, or hidden mid-motion, falls back to the box's own name.
    for (const HoloBoxNavigator::Cell& cell : mNavigator.visibleCells()) {
        if (cell.first != column || cell.second != row)
            continue;
        const HoloBoxBrick* brick = displayedBrick(column, row);
        if (brick != nullptr && !brick->getName().empty())
            return brick->getName();
    }
    return getName();
}

void HoloBox::drawSelf()
{
    GLFunctionTable& gl = glTable();
    const bool scissor = holoUsesScissor();
    // GL scissor boxes have a bottom-left origin, so the pixel bottom is flipped against the
    // window height.
    if (scissor) {
        const math::Point& at = getPosition().position;
        float left = at.x;
        float top = at.z;
        float right = at.x + getWidth();
        float bottom = at.z + getHeight();
        consoleToPixel(left, top);
        consoleToPixel(right, bottom);
        const auto windowHeight = static_cast<float>(consoleDisplay().getHeight());
        gl.glScissor(static_cast<GLint>(left), static_cast<GLint>(windowHeight - bottom),
                     static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top));
        GLStateCache::enable(GL_SCISSOR_TEST);
    }
    float cellW = 0.0f;
    float cellH = 0.0f;
    if (cellSize(cellW, cellH)) {
        float sx = 0.0f;
        float sy = 0.0f;
        mNavigator.getScrollPosition(sx, sy);
        const bool atRest = mNavigator.isAtRest();
        GLStateCache::setMatrixMode(GL_MODELVIEW);
        gl.glPushMatrix();
        // Shifting everything by the scroll in cells lets each cell be placed at its plain grid
        // position.
        gl.glTranslatef(-sx * cellW, 0.0f, -sy * cellH);
        for (const HoloBoxNavigator::Cell& cell : mNavigator.visibleCells()) {
            HoloBoxBrick* brick = displayedBrick(cell.first, cell.second);
            if (brick == nullptr)
                continue;
            gl.glPushMatrix();
            gl.glTranslatef(static_cast<float>(cell.first) * cellW, 0.0f, static_cast<float>(cell.second) * cellH);
            // Each brick gets a 0.12-cell inset and is drawn at cell / 1.24. With cellW 62 and a
            // brick 10 wide, the scale is 5 and the drawn width is 50.
            gl.glTranslatef(0.12f * cellW, 0.0f, 0.12f * cellH);
            brick->setScale(cellW / (brick->getWidth() * 1.24f), cellH / (brick->getHeight() * 1.24f));
            brick->setHighlighted(componentNamesMatch(brick->getName(), mSelectionName));
            // Without scissoring, nothing clips bricks that are moving, so they are drawn only
            // while the navigator is at rest.
            if (scissor || atRest)
                brick->draw();
            gl.glPopMatrix();
        }
        gl.glPopMatrix();
    }
    if (scissor)
        GLStateCache::disable(GL_SCISSOR_TEST);
    // Two green bars mark the box's left and right sides from 10% to 90% of its height, faded with
    // the box.
    const Color green(0, 128, 0, static_cast<int>(getAlpha() * 255.0f));
    GuiDrawer lines;
    lines.drawLine(0.0f, 0.1f * getHeight(), 0.0f, 0.9f * getHeight(), green, 2);
    lines.drawLine(getWidth(), 0.1f * getHeight(), getWidth(), 0.9f * getHeight(), green, 2);
    // Checked every frame so edge events follow both scrolling and selection.
    reportEdges();
}

// An event is sent only when an edge flag changes. The right edge means the selected column is the
// last of its row. With no valid row, the right edge is reported hit once. Row -1 counts as the
// top, and an empty box is always at the bottom.
void HoloBox::reportEdges()
{
    int32_t c = 0;
    int32_t r = 0;
    mNavigator.getSelectedCell(c, r);
    auto report = [this](bool at, bool& flag, int32_t hit, int32_t leave) {
        if (at != flag) {
            flag = at;
            sendFromBox(at ? hit : leave);
        }
    };
    report(c == 0, mAtLeftEdge, event::HoloHitLeftEdge, event::HoloLeaveLeftEdge);
    if (r >= 0 && r < mDisplayedBricks.Count()) {
        report(c + 1 >= static_cast<int32_t>(mDisplayedBricks[r].size()), mAtRightEdge, event::HoloHitRightEdge,
               event::HoloLeaveRightEdge);
    } else if (!mAtRightEdge) {
        report(true, mAtRightEdge, event::HoloHitRightEdge, event::HoloLeaveRightEdge);
    }
    report(r <= 0, mAtTopEdge, event::HoloHitTopEdge, event::HoloLeaveTopEdge);
    report(r + 1 >= mDisplayedBricks.Count(), mAtBottomEdge, event::HoloHitBottomEdge, event::HoloLeaveBottomEdge);
}
