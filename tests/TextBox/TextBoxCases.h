#pragma once
// Table cases over the text-box implementations: start rows, operations, and the
// expected rows, colour rows, cursor, anchor, window and getText.

#include <functional>

#include "TextBoxProbe.h"

struct OpCase {
    const char* name = "";
    Kind kind = Kind::Plain;
    int visibleRows = 4;
    int visibleColumns = 10;
    Strings start{};                                  // rows set directly; the cursor stays (0, 0)
    std::function<void(TextBoxPeerImpl&)> ops{};
    Strings rows{};                                 // expected rows (the field: its one text)
    TextPos cursor{};
    TextPos anchor{-1, -1};
    int top = 0;
    int left = 0;
    std::string text{};                             // expected getText
    Strings colors{};                               // expected colour rows; empty: every code 1
};

inline void runCase(const OpCase& c)
{
    SCOPED_TRACE(std::string(c.name) + " [" + kindName(c.kind) + "]");
    NoAssertions guard;
    auto probe = makeProbe(c.kind, c.visibleRows, c.visibleColumns);
    if (!c.start.empty())
        probe->setRows(c.start);
    if (c.ops)
        c.ops(probe->box());
    const BoxState s = probe->state();
    Strings rows, expected;
    for (const auto& r : s.rows)
        rows.push_back(visible(r));
    for (const auto& r : c.rows)
        expected.push_back(visible(r));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(s.colors, c.colors.empty() ? codesFor(c.rows) : c.colors);
    EXPECT_EQ(s.cursor, c.cursor);
    EXPECT_EQ(s.anchor, c.anchor);
    EXPECT_EQ(s.top, c.top);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(visible(s.text), visible(c.text));
}
