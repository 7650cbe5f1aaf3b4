#pragma once
// The text-box engine: text in character cells (rows ending with a hard "\n" or soft "\r"
// break, one colour code per character) seen through a window of visible rows and
// columns. Pure logic: no drawing, events or fonts; it uses only util/.
//
// TextBoxPeerImpl is the interface of the three implementations: TextBox (many rows),
// TextBoxWrapped (rows re-flowed to the window width) and TextBoxEditField (one row).
// Rows and columns count from 0; screen coordinates are relative to the window's
// top-left cell.

#include <string>

class TextBoxPeerImpl {
public:
    virtual ~TextBoxPeerImpl() = default;

    virtual int getVisibleColumns() const = 0;
    virtual int getVisibleRows() const = 0;
    virtual void setVisibleColumns(int columns) = 0;
    virtual void setVisibleRows(int rows) = 0;
    virtual int getRowCount() const = 0;
    // Characters of a row without its break; 0 for a row that does not exist.
    virtual int getRowLength(int row) const = 0;
    virtual int getTopRow() const = 0;
    virtual int getLeftColumn() const = 0;
    // The window's first and one-past-last row (column) as fractions of the text; either
    // pointer may be null. Always true.
    virtual bool getVerticalScroll(float* start, float* end) const = 0;
    virtual bool getHorizontalScroll(float* start, float* end) const = 0;
    virtual void setVerticalScroll(float fraction) = 0;
    virtual void setHorizontalScroll(float fraction) = 0;
    virtual void scrollRows(int delta) = 0;
    virtual void scrollColumns(int delta) = 0;
    virtual bool isCursorVisible() const = 0;
    // Scrolls as little as needed to show the cursor; true when it was visible already.
    virtual bool showCursor() = 0;
    virtual void setCursor(int row, int column) = 0;
    virtual void setCursorOnScreen(int row, int column) = 0;
    virtual void moveCursor(int rowDelta, int columnDelta) = 0;
    virtual void cursorLeft() = 0;
    virtual void cursorRight() = 0;
    virtual void getCursor(int* row, int* column) const = 0;
    virtual void getCursorOnScreen(int* row, int* column) const = 0;
    virtual void startSelection() = 0;
    virtual void clearSelection() = 0;
    virtual void setSelectionAnchor(int row, int column) = 0;
    // Colour code for text inserted from now on; 0 takes the colour under the cursor.
    virtual void setColor(char color) = 0;
    virtual char getColorAt(int row, int column) const = 0;
    virtual char getColorAtCursor() const = 0;
    virtual bool colorSelection(char color) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual std::string getText() const = 0;
    virtual std::string getSelectedText() const = 0;
    virtual void deleteSelection() = 0;
    virtual void deleteChar(bool backward) = 0;
    // Replaces the selection by c; answers whether the cursor was visible afterwards.
    virtual bool insertChar(char c) = 0;
    virtual void insertText(const std::string& text) = 0;
    // Exactly visible-columns characters (codes) for a row of the window.
    virtual std::string getScreenRow(int screenRow) const = 0;
    virtual std::string getScreenRowColors(int screenRow) const = 0;
    // Re-flows rows firstRow through at least lastRow (all to the end when negative) to
    // the window width.
    virtual void rewrap(int firstRow, int lastRow) = 0;
};
