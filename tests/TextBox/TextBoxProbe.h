#pragma once
// Test access to the text-box engine: boxes of each implementation that show their rows,
// colour rows and anchor, start from given rows, and a guard that fails the test when an
// assertion report is made.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TextBox/TextBox.h"
#include "TextBox/TextBoxEditField.h"
#include "TextBox/TextBoxWrapped.h"
#include "util/ErrorLog.h"

using Strings = std::vector<std::string>;

enum class Kind { Plain, Wrapped, Field };

inline const char* kindName(Kind kind)
{
    return kind == Kind::Plain ? "TextBox" : kind == Kind::Wrapped ? "TextBoxWrapped" : "TextBoxEditField";
}

// Everything a table case compares.
struct BoxState {
    Strings rows;
    Strings colors;
    TextPos cursor;
    TextPos anchor;
    int top = 0;
    int left = 0;
    std::string text;
};

// A box of any implementation with its inner state open to the test.
class ProbeBox {
public:
    virtual ~ProbeBox() = default;
    virtual TextBoxPeerImpl& box() = 0;
    // Replaces the rows (colour rows of `color`, or the given ones) without moving the
    // cursor, the anchor or the window.
    virtual void setRows(const Strings& rows, const Strings& colors = {}) = 0;
    virtual Strings rows() const = 0;
    virtual Strings colors() const = 0;
    virtual TextPos anchor() const = 0;
    // The cursor's offset in the text (TextBox::getLogicalCursor); -1 for the field.
    virtual int logicalCursor() const = 0;

    BoxState state()
    {
        BoxState s;
        s.rows = rows();
        s.colors = colors();
        box().getCursor(&s.cursor.row, &s.cursor.col);
        s.anchor = anchor();
        s.top = box().getTopRow();
        s.left = box().getLeftColumn();
        s.text = box().getText();
        return s;
    }
};

template <typename Base>
class RowsProbe : public ProbeBox, public Base {
public:
    RowsProbe(int rows, int columns) : Base(rows, columns) {}
    TextBoxPeerImpl& box() override { return *this; }
    void setRows(const Strings& rows, const Strings& colors = {}) override
    {
        this->mRows.assign(rows.begin(), rows.end());
        this->mColors.clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            this->mColors.push_back(i < colors.size() ? colors[i] : std::string(rows[i].size(), 1));
        this->updateLongestRow();
    }
    Strings rows() const override { return Strings(this->mRows.begin(), this->mRows.end()); }
    Strings colors() const override { return Strings(this->mColors.begin(), this->mColors.end()); }
    TextPos anchor() const override { return this->mAnchor; }
    int logicalCursor() const override { return this->getLogicalCursor(); }
    // Lets tests place a cursor the public operations would clamp.
    void placeCursor(TextPos pos) { this->mCursor = pos; }
};

class FieldProbe : public ProbeBox, public TextBoxEditField {
public:
    FieldProbe(int, int columns) : TextBoxEditField(columns) {}
    TextBoxPeerImpl& box() override { return *this; }
    void setRows(const Strings& rows, const Strings& colors = {}) override
    {
        mText = rows.empty() ? std::string() : rows[0];
        mColors = !colors.empty() ? colors[0] : std::string(mText.size(), 1);
    }
    Strings rows() const override { return {mText}; }
    Strings colors() const override { return {mColors}; }
    TextPos anchor() const override { return mAnchor < 0 ? TextPos{-1, -1} : TextPos{0, mAnchor}; }
    int logicalCursor() const override { return -1; }
};

inline std::unique_ptr<ProbeBox> makeProbe(Kind kind, int rows, int columns)
{
    switch (kind) {
    case Kind::Plain:
        return std::make_unique<RowsProbe<TextBox>>(rows, columns);
    case Kind::Wrapped:
        return std::make_unique<RowsProbe<TextBoxWrapped>>(rows, columns);
    case Kind::Field:
        break;
    }
    return std::make_unique<FieldProbe>(rows, columns);
}

// Shows breaks and colour codes readably in failure messages.
inline std::string visible(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            out += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
        else
            out += c;
    }
    return out;
}

inline std::ostream& operator<<(std::ostream& out, const TextPos& pos)
{
    return out << "(" << pos.row << ", " << pos.col << ")";
}

// Colour rows of one code per character.
inline Strings codesFor(const Strings& rows, char code = 1)
{
    Strings colors;
    for (const std::string& row : rows)
        colors.emplace_back(row.size(), code);
    return colors;
}

// Fails the running test on every assertion report made while it lives.
class NoAssertions {
public:
    NoAssertions()
    {
        ErrorLog::setSuspendHook([](const char* file, int line, const char* text) {
            ADD_FAILURE() << "assertion report at " << file << ":" << line << ": " << text;
        });
    }
    ~NoAssertions() { ErrorLog::setSuspendHook(defaultSuspendHook); }
    NoAssertions(const NoAssertions&) = delete;
    NoAssertions& operator=(const NoAssertions&) = delete;
};
