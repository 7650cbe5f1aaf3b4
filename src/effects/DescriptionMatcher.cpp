/*
 * Scans a text against a pattern with a cursor that holds a position and only moves forward. Each
 * read method first skips blanks. It then moves past a number or word only when one parses there,
 * so a failed read leaves the cursor just after the blanks. matchDescription walks the pattern and
 * hands literals, blanks and % directives to the cursor. It stores each value through the next
 * pointer in the list and stops at the first mismatch, returning the count so far.
 */
#include "effects/DescriptionMatcher.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "util/ErrorLog.h"

namespace effects {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Cursor {
public:
    explicit Cursor(std::string_view text) : mText(text) {}

    void skipBlanks()
    {
        while (mPos < mText.size() && isBlank(mText[mPos]))
            ++mPos;
    }
    // Matches one exact, case-sensitive character without skipping blanks first. A text with
    // leading white space therefore fails at once against a pattern that begins with a letter.
    bool literal(char c)
    {
        if (mPos < mText.size() && mText[mPos] == c) {
            ++mPos;
            return true;
        }
        return false;
    }

    // Sign, digits with an optional point (at least one digit), optional exponent.
    bool readFloat(float& out)
    {
        skipBlanks();
        const std::size_t start = mPos;
        std::size_t p = mPos;
        if (p < mText.size() && (mText[p] == '+' || mText[p] == '-'))
            ++p;
        const std::size_t mantissa = p;
        while (p < mText.size() && isDigit(mText[p]))
            ++p;
        // A point alone is not a number: ".5" and "5." pass, while "." and "-" fail.
        bool digits = p > mantissa;
        if (p < mText.size() && mText[p] == '.') {
            ++p;
            const std::size_t fraction = p;
            while (p < mText.size() && isDigit(mText[p]))
                ++p;
            digits = digits || p > fraction;
        }
        if (!digits)
            return false;
        // The exponent is consumed only when digits follow, so "2e" reads 2 and leaves "e" for the
        // pattern.
        if (p < mText.size() && (mText[p] == 'e' || mText[p] == 'E')) {
            std::size_t e = p + 1;
            if (e < mText.size() && (mText[e] == '+' || mText[e] == '-'))
                ++e;
            if (e < mText.size() && isDigit(mText[e])) {
                while (e < mText.size() && isDigit(mText[e]))
                    ++e;
                p = e;
            }
        }
        // from_chars takes no leading '+'.
        const std::size_t from = mText[start] == '+' ? start + 1 : start;
        double value = 0.0;
        const auto result = std::from_chars(mText.data() + from, mText.data() + p, value);
        // A double that parses but lies beyond the float range, such as 1e39, is refused rather
        // than turned into an infinite float.
        if (result.ec != std::errc() || !std::isfinite(value) ||
            std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        out = static_cast<float>(value);
        mPos = p;
        return true;
    }

    bool readInt(int32_t& out)
    {
        skipBlanks();
        std::size_t p = mPos;
        bool negative = false;
        if (p < mText.size() && (mText[p] == '+' || mText[p] == '-'))
            negative = mText[p++] == '-';
        const std::size_t digits = p;
        int64_t value = 0;
        // Digits stop adding once the value reaches 2^31, so a long run cannot overflow int64.
        // "-99999999999" ends as INT32_MIN after negation and clamping, while "-2147483648" comes
        // out exact.
        constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
        while (p < mText.size() && isDigit(mText[p])) {
            if (value < kLimit)
                value = value * 10 + (mText[p] - '0');
            ++p;
        }
        if (p == digits)
            return false;
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int32_t>::max())
            value = std::numeric_limits<int32_t>::max();
        if (value < std::numeric_limits<int32_t>::min())
            value = std::numeric_limits<int32_t>::min();
        out = static_cast<int32_t>(value);
        mPos = p;
        return true;
    }

    // A word runs to the next blank, so parentheses and commas that touch it become part of the
    // word.
    bool readWord(std::string& out)
    {
        skipBlanks();
        const std::size_t start = mPos;
        while (mPos < mText.size() && !isBlank(mText[mPos]))
            ++mPos;
        if (mPos == start)
            return false;
        out.assign(mText.substr(start, mPos - start));
        return true;
    }

private:
    std::string_view mText;
    std::size_t mPos = 0;
};

} // namespace

int matchDescription(std::string_view text, std::string_view pattern, std::initializer_list<DescriptionValue> values)
{
    Cursor cursor(text);
    const DescriptionValue* next = values.begin();
    int read = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == ' ') {
            cursor.skipBlanks();
            continue;
        }
        if (c != '%') {
            if (!cursor.literal(c))
                return read;
            continue;
        }
        // A '%' at the end of the pattern gets kind NUL, which matches no directive.
        const char kind = i + 1 < pattern.size() ? pattern[++i] : '\0';
        // When there are more directives than pointers, this is checked with OMBRIX_ASSERT and
        // matching also stops here.
        OMBRIX_ASSERT(next != values.end());
        if (next == values.end())
            return read;
        bool ok = false;
        // A directive whose pointer holds another type leaves ok false. For example, "BoxGenerator
        // 1 2 3" against the box pattern fills rate and two half extents, then fails on the fourth
        // %f and returns 3.
        if (kind == 'f' && std::holds_alternative<float*>(*next))
            ok = cursor.readFloat(*std::get<float*>(*next));
        else if (kind == 'd' && std::holds_alternative<int32_t*>(*next))
            ok = cursor.readInt(*std::get<int32_t*>(*next));
        else if (kind == 's' && std::holds_alternative<std::string*>(*next))
            ok = cursor.readWord(*std::get<std::string*>(*next));
        else
            OMBRIX_ASSERT(!"pattern directive and value type agree");
        if (!ok)
            return read;
        ++read;
        ++next;
    }
    return read;
}

} // namespace effects
