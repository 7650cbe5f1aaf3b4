// The text scanner's blanks (everything up to 32 and from 128) and prefixes.

#include <gtest/gtest.h>

#include <stdexcept>

#include "util/TextScanner.h"

TEST(TextScanner, SkipsBlanksAndConsumesPrefixes)
{
    // Five blanks precede "abc": a space, a tab, a control byte and two bytes at or above 128. One
    // skipBlanks moves to position 5, and a second returns false because nothing moved.
    TextScanner scanner(" \t\x01\x80\xff" "abc");
    EXPECT_TRUE(scanner.skipBlanks());
    EXPECT_EQ(scanner.getPosition(), 5u);
    EXPECT_FALSE(scanner.skipBlanks());
    // A failed consume, whether the text differs, runs past the end or differs in case, leaves the
    // position at 5. An empty prefix succeeds without moving.
    EXPECT_FALSE(scanner.consume("abd"));
    EXPECT_FALSE(scanner.consume("abcd"));
    EXPECT_FALSE(scanner.consume("A"));
    EXPECT_EQ(scanner.getPosition(), 5u);
    EXPECT_TRUE(scanner.consume("ab"));
    EXPECT_TRUE(scanner.consume(""));
    EXPECT_TRUE(scanner.consume("c"));
    EXPECT_EQ(scanner.getPosition(), 8u);
    EXPECT_FALSE(scanner.skipBlanks());
    EXPECT_FALSE(scanner.consume("x"));

    // Position 8 is the end, where consume simply fails; position 9 lies past it, and there
    // consume throws std::out_of_range instead.
    scanner.setPosition(9);
    EXPECT_THROW(scanner.consume("x"), std::out_of_range);
}
