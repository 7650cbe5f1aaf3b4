#pragma once
// The handle through which a text widget reaches its text-box engine: it chooses the
// implementation from the widget's shape once, at construction, and forwards every call.

#include <memory>
#include <string>

#include "TextBox/TextBoxPeerImpl.h"

class TextBoxPeer {
public:
    // One row makes a single-line field (whatever `wrapped` says); otherwise a wrapped
    // or a plain multi-row box.
    TextBoxPeer(int rows, int columns, bool wrapped);
    ~TextBoxPeer();
    TextBoxPeer(const TextBoxPeer&) = delete;
    TextBoxPeer& operator=(const TextBoxPeer&) = delete;

    virtual bool isCursorVisible() const { return mImpl->isCursorVisible(); }
    virtual bool showCursor() { return mImpl->showCursor(); }
    virtual void rewrap(int firstRow, int lastRow) { mImpl->rewrap(firstRow, lastRow); }

    int getVisibleRows() const { return mImpl->getVisibleRows(); }
    void setVisibleColumns(int columns) { mImpl->setVisibleColumns(columns); }
    void setVisibleRows(int rows) { mImpl->setVisibleRows(rows); }
    int getRowCount() const { return mImpl->getRowCount(); }
    int getRowLength(int row) const { return mImpl->getRowLength(row); }
    int getTopRow() const { return mImpl->getTopRow(); }
    int getLeftColumn() const { return mImpl->getLeftColumn(); }
    bool getVerticalScroll(float* start, float* end) const { return mImpl->getVerticalScroll(start, end); }
    bool getHorizontalScroll(float* start, float* end) const { return mImpl->getHorizontalScroll(start, end); }
    void setVerticalScroll(float fraction) { mImpl->setVerticalScroll(fraction); }
    void setHorizontalScroll(float fraction) { mImpl->setHorizontalScroll(fraction); }
    void scrollRows(int delta) { mImpl->scrollRows(delta); }
    void scrollColumns(int delta) { mImpl->scrollColumns(delta); }
    void setCursor(int row, int column) { mImpl->setCursor(row, column); }
    void setCursorOnScreen(int row, int column) { mImpl->setCursorOnScreen(row, column); }
    void moveCursor(int rowDelta, int columnDelta) { mImpl->moveCursor(rowDelta, columnDelta); }
    void cursorLeft() { mImpl->cursorLeft(); }
    void cursorRight() { mImpl->cursorRight(); }
    void getCursor(int* row, int* column) const { mImpl->getCursor(row, column); }
    void getCursorOnScreen(int* row, int* column) const { mImpl->getCursorOnScreen(row, column); }
    void startSelection() { mImpl->startSelection(); }
    void clearSelection() { mImpl->clearSelection(); }
    void setSelectionAnchor(int row, int column) { mImpl->setSelectionAnchor(row, column); }
    void setColor(char color) { mImpl->setColor(color); }
    void setText(const std::string& text) { mImpl->setText(text); }
    std::string getText() const { return mImpl->getText(); }
    std::string getSelectedText() const { return mImpl->getSelectedText(); }
    void deleteSelection() { mImpl->deleteSelection(); }
    void deleteChar(bool backward) { mImpl->deleteChar(backward); }
    bool insertChar(char c) { return mImpl->insertChar(c); }
    void insertText(const std::string& text) { mImpl->insertText(text); }
    std::string getScreenRow(int screenRow) const { return mImpl->getScreenRow(screenRow); }
    std::string getScreenRowColors(int screenRow) const { return mImpl->getScreenRowColors(screenRow); }

    // The bit added to the colour code of selected cells, shared by all text boxes: 128
    // until the console palette sets 16 (the palette's highlight half).
    static void setSelectionColorBit(char bit);
    static char getSelectionColorBit();

private:
    std::unique_ptr<TextBoxPeerImpl> mImpl;
};
