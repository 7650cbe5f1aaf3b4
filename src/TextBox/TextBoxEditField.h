#pragma once
// The single-line text box of edit fields: one row without line breaks that scrolls only
// sideways. Row arguments are ignored (the one row is row 0).

#include <string>

#include "TextBox/TextBoxPeerImpl.h"

class TextBoxEditField : public TextBoxPeerImpl {
public:
    explicit TextBoxEditField(int visibleColumns);

    int getVisibleColumns() const override { return mVisibleColumns; }
    int getVisibleRows() const override { return 1; }
    void setVisibleColumns(int columns) override;
    void setVisibleRows(int) override {}
    int getRowCount() const override { return 1; }
    int getRowLength(int row) const override;
    int getTopRow() const override { return 0; }
    int getLeftColumn() const override { return mLeftColumn; }
    bool getVerticalScroll(float* start, float* end) const override;
    bool getHorizontalScroll(float* start, float* end) const override;
    void setVerticalScroll(float) override {}
    void setHorizontalScroll(float) override {}
    void scrollRows(int) override {}
    void scrollColumns(int delta) override;
    bool isCursorVisible() const override;
    bool showCursor() override;
    void setCursor(int row, int column) override;
    void setCursorOnScreen(int row, int column) override;
    void moveCursor(int rowDelta, int columnDelta) override;
    void cursorLeft() override;
    void cursorRight() override;
    void getCursor(int* row, int* column) const override;
    void getCursorOnScreen(int* row, int* column) const override;
    void startSelection() override;
    void clearSelection() override;
    void setSelectionAnchor(int row, int column) override;
    void setColor(char color) override;
    char getColorAt(int row, int column) const override;
    char getColorAtCursor() const override;
    bool colorSelection(char color) override;
    void setText(const std::string& text) override;
    std::string getText() const override;
    std::string getSelectedText() const override;
    void deleteSelection() override;
    void deleteChar(bool backward) override;
    bool insertChar(char c) override;
    void insertText(const std::string& text) override;
    std::string getScreenRow(int screenRow) const override;
    std::string getScreenRowColors(int screenRow) const override;
    void rewrap(int, int) override {}

    virtual bool isSelected(int column) const;

protected:
    int size() const { return static_cast<int>(mText.size()); }
    // Selection bounds, kept inside the text: an empty setText leaves the cursor and
    // the anchor where they were until the next move.
    int selectionStart() const;
    int selectionEnd() const;
    // Inserts a piece at the cursor (appended when the cursor is at or past the end).
    void insertPiece(const std::string& piece);

    int mVisibleColumns;
    int mLeftColumn = 0;
    std::string mText;
    int mCursor = 0;
    int mAnchor = -1;
    std::string mColors;
    char mCurrentColor = 1;
};
