#pragma once
// The console widget from which the player picks chassis, vehicles and components: rows
// of bricks, one per category, of which a window of 9 columns by 1 row is shown. Right-drag
// scrolls it, a click selects a brick; the box hides the bricks the current scenario does
// not allow and reports selections, scrolling and its edges as events.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "consoleox/BrickFactory.h"
#include "consoleox/HoloBoxBrick.h"
#include "consoleox/HoloBoxNavigator.h"
#include "consoleui/ConsoleComponent.h"
#include "vm/NameTable.h"

class HoloBox : public ConsoleComponent {
public:
    using Row = std::vector<RCPtr<HoloBoxBrick>>;
    using Rows = NameTable<Row>;

    // The names of the displayed rows, in order; a position outside the table gives "".
    class RowIterator {
    public:
        RowIterator(const Rows* rows, int32_t index) : mRows(rows), mIndex(index) {}
        RowIterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        bool operator==(const RowIterator& other) const { return mIndex == other.mIndex; }
        bool operator!=(const RowIterator& other) const { return mIndex != other.mIndex; }
        std::string operator*() const { return mRows->entry(mIndex).first; }

    private:
        const Rows* mRows;
        int32_t mIndex;
    };

    HoloBox();
    ~HoloBox() override;

    void drawSelf() override;
    ConsoleComponent* findComponentWithName(const std::string& name) override;
    ConsoleComponent* componentWithName(const std::string& name) override;
    bool handleComponentEvent(const event::Event& event) override;
    void setAlpha(float alpha) override;
    std::string componentNameAt(float x, float y) override;
    // Fills the box.
    virtual bool populate(const std::string& text) = 0;

    // Fills the box from the class files of "Components/" + dir.
    void populateBricks(const std::string& dir, BrickFactory& factory);
    // Adds one brick per class file to the rows of the categories their scripts report;
    // with a dir the bricks are named dir + "Brick." + class name.
    void populateComponents(const std::string& dir, const std::set<std::string>& files, BrickFactory& factory);
    // ContentChange from the box (queued); always true.
    bool sendContentChange(const std::string& text = std::string());
    // Rebuilds the displayed rows from the legal bricks of all rows.
    void filterLegalItems();
    void selectCell(int32_t column, int32_t row, bool animate);
    void selectByName(const std::string& name, bool animate);
    // The first displayed brick of the name; (-1, -1) and false when none.
    bool findBrick(const std::string& name, int32_t& column, int32_t& row) const;
    RCPtr<HoloBoxBrick> findBrickInAllRows(const std::string& name) const;
    // The name of the displayed brick there; empty when there is none.
    std::string getNameForIndex(int32_t column, int32_t row) const;
    const std::string& getSelectionName() const { return mSelectionName; }
    int32_t getSelectedRow() const;
    bool isSelectionBelowFirstRow() const;
    RowIterator rowsBegin() const { return RowIterator(&mDisplayedBricks, 0); }
    RowIterator rowsEnd() const { return RowIterator(&mDisplayedBricks, mDisplayedBricks.Count()); }

    HoloBoxNavigator& getNavigator() { return mNavigator; }
    const Rows& getAllRows() const { return mAllRows; }
    const Rows& getDisplayedRows() const { return mDisplayedBricks; }
    bool isScrolling() const { return mScrolling; }

protected:
    // The displayed brick at a cell; null outside the displayed rows.
    HoloBoxBrick* displayedBrick(int32_t column, int32_t row) const;
    // The cell size in console units; false for a box of zero width or height.
    bool cellSize(float& cellW, float& cellH) const;
    void sendFromBox(int32_t type);
    void reportEdges();

    Rows mAllRows;
    Rows mDisplayedBricks;
    HoloBoxNavigator mNavigator;
    float mVisibleColumns = 9.0f;
    float mVisibleRows = 1.0f;
    bool mScrolling = false;
    std::string mSelectionName;
    bool mAtLeftEdge = false;
    bool mAtRightEdge = false;
    bool mAtTopEdge = false;
    bool mAtBottomEdge = false;
};
