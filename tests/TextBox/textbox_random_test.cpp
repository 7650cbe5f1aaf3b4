// Seeded random operation sequences over every implementation: after each step the rows
// keep their shape, colour rows match them, the window answers full-width rows, no
// assertion is reported, and rewrap keeps the text and the cursor's offset.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "TextBoxProbe.h"
#include "util/StringUtil.h"

namespace {

// Runs one seeded sequence of random operations against one box kind. The seed fixes every pick,
// so a failing sequence repeats exactly when rerun with the same seed.
class RandomRun {
public:
    RandomRun(Kind kind, uint32_t seed) : mKind(kind), mRng(seed) {}

    // Runs one sequence; an empty answer when every step kept the rules, else what broke
    // and the steps that led there.
    std::string run(int steps)
    {
        sReports.clear();
        // The hook lambda captures nothing, so the assertion texts it collects go into the static
        // sReports. The default hook is restored before returning.
        ErrorLog::setSuspendHook([](const char*, int, const char* text) { sReports.push_back(text); });
        // The window gets 0 to 6 rows and, with even odds, a tiny width of 0 to 3 or a usual width
        // of 4 to 16: the same ranges that steps 14 and 15 use.
        mProbe = makeProbe(mKind, pick(0, 6), pick(0, 1) ? pick(0, 3) : pick(4, 16));
        mSteps.str("");
        std::string broken;
        // The loop stops at the first broken rule, so the step log ends with the step that broke
        // it.
        for (int i = 0; i < steps && broken.empty(); ++i) {
            broken = step();
            if (broken.empty())
                broken = checkShape();
            if (broken.empty() && !sReports.empty())
                broken = "assertion report: " + sReports.front();
        }
        ErrorLog::setSuspendHook(defaultSuspendHook);
        // An empty answer means that every step kept the rules.
        return broken.empty() ? broken : broken + "\nsteps:\n" + mSteps.str();
    }

private:
    // Both bounds are inclusive.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(mRng); }

    std::string randomText(int maxLength)
    {
        // This set mixes letters with spaces, a tab and both kinds of break, so random text often
        // splits or ends rows.
        static const char kChars[] = "abcde  \t\n\rxyz";
        std::string text;
        for (int n = pick(0, maxLength); n > 0; --n)
            text += kChars[pick(0, static_cast<int>(sizeof kChars) - 2)];
        return text;
    }

    TextBoxPeerImpl& box() { return mProbe->box(); }

    std::string step()
    {
        TextBoxPeerImpl& b = box();
        const int rows = b.getRowCount();
        switch (pick(0, 21)) {
        case 0:
        case 1:
        case 2: {
            // randomText(1) may be empty; the appended "q" makes sure c[0] always exists.
            const std::string c = randomText(1) + "q";
            mSteps << "insertChar " << visible(c.substr(0, 1)) << "\n";
            b.insertChar(c[0]);
            break;
        }
        case 3: {
            const std::string text = randomText(12);
            mSteps << "insertText \"" << visible(text) << "\"\n";
            b.insertText(text);
            break;
        }
        case 4: {
            const bool backward = pick(0, 1) != 0;
            mSteps << "deleteChar " << backward << "\n";
            b.deleteChar(backward);
            break;
        }
        case 5:
            mSteps << "deleteSelection\n";
            b.deleteSelection();
            break;
        case 6: {
            // Rows and columns reach past both ends of the text on purpose, to exercise clamping.
            const int r = pick(-2, rows + 2), c = pick(-2, 14);
            mSteps << "setCursor " << r << " " << c << "\n";
            b.setCursor(r, c);
            break;
        }
        case 7: {
            // The move is relative, so small steps of either sign cover crossing row ends as well
            // as the top and bottom of the text.
            const int r = pick(-2, 2), c = pick(-3, 3);
            mSteps << "moveCursor " << r << " " << c << "\n";
            b.moveCursor(r, c);
            break;
        }
        case 8:
            mSteps << "cursorLeft\n";
            b.cursorLeft();
            break;
        case 9:
            mSteps << "cursorRight\n";
            b.cursorRight();
            break;
        case 10:
            mSteps << "startSelection\n";
            b.startSelection();
            break;
        case 11:
            mSteps << "clearSelection\n";
            b.clearSelection();
            break;
        case 12: {
            const int r = pick(-1, rows + 2), c = pick(-1, 14);
            mSteps << "setSelectionAnchor " << r << " " << c << "\n";
            b.setSelectionAnchor(r, c);
            break;
        }
        case 13: {
            const std::string text = randomText(30);
            mSteps << "setText \"" << visible(text) << "\"\n";
            b.setText(text);
            break;
        }
        case 14: {
            const int n = pick(0, 1) ? pick(0, 3) : pick(4, 16);
            mSteps << "setVisibleColumns " << n << "\n";
            b.setVisibleColumns(n);
            break;
        }
        case 15: {
            const int n = pick(0, 6);
            mSteps << "setVisibleRows " << n << "\n";
            b.setVisibleRows(n);
            break;
        }
        case 16: {
            const int r = pick(-3, 3), c = pick(-3, 3);
            mSteps << "scroll " << r << " " << c << "\n";
            b.scrollRows(r);
            b.scrollColumns(c);
            break;
        }
        case 17: {
            // The fractions run from 0 to 1 in steps of 0.01, both ends included.
            const float v = static_cast<float>(pick(0, 100)) / 100.0f;
            const float h = static_cast<float>(pick(0, 100)) / 100.0f;
            mSteps << "setScroll " << v << " " << h << "\n";
            b.setVerticalScroll(v);
            b.setHorizontalScroll(h);
            break;
        }
        case 18:
        case 19:
            // Rewrap does its own logging and checking and returns its own verdict.
            return rewrap();
        case 20: {
            const char color = static_cast<char>(pick(0, 15));
            mSteps << "colorSelection " << int(color) << "\n";
            b.colorSelection(color);
            break;
        }
        default: {
            const char color = static_cast<char>(pick(0, 15));
            mSteps << "setColor " << int(color) << " + getSelectedText\n";
            b.setColor(color);
            const std::string selected = b.getSelectedText();
            // Only the wrapped kind may return a soft break inside selected text; the plain box
            // and the field must never do so.
            if (mKind != Kind::Wrapped && selected.find('\r') != std::string::npos)
                return "a soft break in the selected text";
            break;
        }
        }
        return {};
    }

    // Rewraps a random row range that may start at -1 or run past the end. Soft breaks are removed
    // before comparing, so only the hard text must survive unchanged. The cursor's character
    // offset is checked only when the cursor was on a row of text, not at the position one row
    // past the end.
    std::string rewrap()
    {
        TextBoxPeerImpl& b = box();
        const int rows = b.getRowCount();
        const int first = pick(-1, rows + 1), last = pick(-1, rows + 1);
        mSteps << "rewrap " << first << " " << last << "\n";
        std::string before = b.getText();
        removeChar(before, '\r');
        int row = 0, col = 0;
        b.getCursor(&row, &col);
        const bool inText = row < rows;
        const int offset = mProbe->logicalCursor();
        b.rewrap(first, last);
        std::string after = b.getText();
        removeChar(after, '\r');
        if (after != before)
            return "rewrap changed the text to \"" + visible(after) + "\"";
        if (inText && mProbe->logicalCursor() != offset)
            return "rewrap moved the cursor from offset " + std::to_string(offset) + " to "
                + std::to_string(mProbe->logicalCursor());
        return {};
    }

    // Checks the structural rules after each step and answers the first one broken, or nothing.
    std::string checkShape()
    {
        TextBoxPeerImpl& b = box();
        const Strings rows = mProbe->rows();
        const Strings colors = mProbe->colors();
        // Colour rows run parallel to text rows, one code per cell, break cells included.
        if (rows.size() != colors.size())
            return "rows and colour rows differ in number";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& row = rows[i];
            if (row.size() != colors[i].size())
                return "colour row " + std::to_string(i) + " differs in length";
            if (mKind == Kind::Field) {
                if (row.find('\n') != std::string::npos)
                    return "a line feed in the field";
                continue;
            }
            if (row.empty() || (row.back() != '\n' && row.back() != '\r'))
                return "row " + std::to_string(i) + " does not end with a break";
            // The first break must be the last cell; a break anywhere earlier means the row holds
            // two.
            if (row.find_first_of("\n\r") != row.size() - 1)
                return "row " + std::to_string(i) + " holds more than one break";
        }
        // A negative window width counts as 0. Screen rows are checked up to one past the visible
        // count, where full-width answers are still expected.
        const std::size_t width = static_cast<std::size_t>(std::max(b.getVisibleColumns(), 0));
        for (int s = 0; s < b.getVisibleRows() + 1; ++s) {
            if (b.getScreenRow(s).size() != width || b.getScreenRowColors(s).size() != width)
                return "screen row " + std::to_string(s) + " is not the window's width";
        }
        if (mKind == Kind::Field)
            return {};
        int row = 0, col = 0;
        b.getCursor(&row, &col);
        const int count = b.getRowCount();
        // The cursor is either inside a row, up to just after its last character, or at (row
        // count, 0).
        const bool cursorOk = (row >= 0 && row < count && col >= 0 && col <= b.getRowLength(row))
            || (row == count && col == 0);
        if (!cursorOk)
            return "cursor outside the text";
        const TextPos anchor = mProbe->anchor();
        // {-1, -1} means no anchor. An anchor at row count is allowed, for example a list row
        // removed with anchor (i + 1, 0).
        const bool anchorOk = anchor == TextPos{-1, -1}
            || (anchor.row >= 0 && anchor.row <= count && anchor.col >= 0 && anchor.col <= b.getRowLength(anchor.row));
        if (!anchorOk)
            return "anchor outside the text";
        return {};
    }

    static std::vector<std::string> sReports;
    Kind mKind;
    std::mt19937 mRng;
    std::unique_ptr<ProbeBox> mProbe;
    // A log of every step taken, printed after the message when a rule breaks.
    std::ostringstream mSteps;
};

std::vector<std::string> RandomRun::sReports;

TEST(TextBoxRandom, OperationSequencesKeepTheRules)
{
    // 2000 sequences of 40 steps for each of the three kinds.
    constexpr int kSequences = 2000;
    constexpr int kSteps = 40;
    for (const Kind kind : {Kind::Plain, Kind::Wrapped, Kind::Field}) {
        for (uint32_t seed = 1; seed <= kSequences; ++seed) {
            // The kind is added to the seed, so the three kinds do not replay the same random
            // picks.
            RandomRun run(kind, seed * 7919u + static_cast<uint32_t>(kind));
            const std::string broken = run.run(kSteps);
            if (!broken.empty()) {
                ADD_FAILURE() << kindName(kind) << ", sequence " << seed << ": " << broken;
                // Only the first failing sequence of each kind is reported; the next kind still
                // runs.
                break;
            }
        }
    }
}

} // namespace
