/*
 * Finds listed words in text and replaces them with random harmless texts. find tries up to three
 * passes and returns the first hit: case-folded text, then look-alike symbols mapped to letters,
 * then letters only. filter repeats find and replace until nothing is found. It marks every
 * replacement character as locked, so later passes treat it as a barrier.
 */
#include "consoleox/Profanity.h"

#include <cctype>

#include "util/RandomStd.h"
#include "util/RegistryMap.h"

namespace {

// The game's word list, one word per column (read downward; a blank ends a word).
const std::vector<std::string>& wordRows()
{
    static const std::vector<std::string> rows = {
        "fscbbawtb", //
        "uhuiasawo", //
        "cintssnal", //
        "kttcthktl", //
        "   haoe o", //
        "    rlr c", //
        "    de  k", //
    };
    return rows;
}

// Each character maps to the letter at the same index: '0' becomes 'o', while '$' and '5' both
// become 's'.
const char LOOK_ALIKES[] = "$015<3";
const char LOOK_ALIKE_LETTERS[] = "soisce";

// Never part of a word: stands for a locked character or a break between letter runs.
constexpr char BARRIER = '\0';

} // namespace

Profanity::Profanity() : Profanity(wordRows()) {}

Profanity::Profanity(const std::vector<std::string>& rows) : mWords(wordsFromRows(rows)) {}

std::vector<std::string> Profanity::wordsFromRows(const std::vector<std::string>& rows)
{
    std::vector<std::string> words;
    if (rows.empty())
        return words;
    // Only the first row's length sets the word count, and a column whose first row has a blank
    // yields an empty word. Example: rows {"ab", "c"} give "ac" and "b".
    for (std::size_t c = 0; c < rows.front().size(); ++c) {
        std::string word;
        for (const std::string& row : rows) {
            if (row.size() < c + 1 || row[c] == ' ')
                break;
            word += row[c];
        }
        words.push_back(word);
    }
    return words;
}

const std::vector<std::string>& Profanity::replacements()
{
    static const std::vector<std::string> texts = {"<ahem>", "<bleep>", "<burp>",  "<cough>",    "<darn>",
                                                   "<drat>", "<oops>",  "<zounds>", "<censored>", "<!@#$>"};
    return texts;
}

const std::string& Profanity::randomReplacement()
{
    const int32_t count = static_cast<int32_t>(replacements().size());
    // Draws past the last whole multiple of the count would favour the first texts.
    const int32_t limit = (util::STD_RAND_MAX + 1) / count * count;
    int32_t draw = util::stdRand();
    while (draw >= limit)
        draw = util::stdRand();
    return replacements()[static_cast<std::size_t>(draw % count)];
}

Profanity::Match Profanity::findWord(const std::string& haystack, const std::vector<int32_t>& where) const
{
    // List order decides, not position in the text: the first listed word that occurs anywhere
    // wins, at its first occurrence.
    for (const std::string& word : mWords) {
        if (word.empty())
            continue; // a gap in the table matches nothing
        const std::size_t at = haystack.find(word);
        if (at == std::string::npos)
            continue;
        const int32_t start = where[at];
        // The length runs from the original position of the first matched character to that of the
        // last. In the letters pass it therefore also covers the skipped characters between them.
        // Example: "a-b" gives letters "ab" with where {0, 2}, so the match starts at 0 with
        // length 3.
        const int32_t end = where[at + word.size() - 1];
        return Match{start, end - start + 1};
    }
    return Match{};
}

Profanity::Match Profanity::find(const std::string& text, const std::vector<bool>& locked) const
{
    const auto isLocked = [&locked](std::size_t i) { return i < locked.size() && locked[i]; };
    // Locked positions stay BARRIER, so a match cannot take them in.
    std::string copy(text.size(), BARRIER);
    std::vector<int32_t> where(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        where[i] = static_cast<int32_t>(i);
        if (!isLocked(i))
            copy[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
    Match match = findWord(copy, where);
    if (match.found())
        return match;

    for (char& c : copy) {
        for (std::size_t k = 0; LOOK_ALIKES[k] != '\0'; ++k)
            if (c == LOOK_ALIKES[k]) {
                c = LOOK_ALIKE_LETTERS[k];
                break;
            }
    }
    match = findWord(copy, where);
    if (match.found())
        return match;

    // The letters alone; a locked span breaks the run, so no word is joined across it.
    std::string letters;
    std::vector<int32_t> letterWhere;
    // Non-letters are dropped, and each run of locked positions collapses into one BARRIER mapped
    // to -1. That BARRIER keeps a word from joining the letters on its two sides.
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (isLocked(i)) {
            if (letters.empty() || letters.back() != BARRIER) {
                letters += BARRIER;
                letterWhere.push_back(-1);
            }
        } else if (std::isalpha(static_cast<unsigned char>(copy[i]))) {
            letters += copy[i];
            letterWhere.push_back(static_cast<int32_t>(i));
        }
    }
    return findWord(letters, letterWhere);
}

Profanity::Match Profanity::findProfanity(const std::string& text) const { return find(text, {}); }

std::string Profanity::filter(const std::string& text) const
{
    // When the entry exists and reads 0, the text passes unfiltered; a missing entry leaves
    // filtering on.
    const util::RegEntry& test = util::RegistryMap::instance()->get("user/daruzeviv/world/profanitytest");
    if (test.exists() && test.getFloat() == 0.0)
        return text;
    std::string copy = text;
    std::vector<bool> locked(copy.size(), false);
    // Each round searches the already filtered copy, so earlier replacements are seen as locked.
    for (Match match = find(copy, locked); match.found(); match = find(copy, locked)) {
        const std::string& replacement = randomReplacement();
        const auto at = static_cast<std::size_t>(match.position);
        const auto length = static_cast<std::size_t>(match.length);
        copy.replace(at, length, replacement);
        // The span's flags are replaced by true flags of the replacement's length, so locked keeps
        // the copy's length and later positions stay aligned.
        locked.erase(locked.begin() + static_cast<std::ptrdiff_t>(at),
                     locked.begin() + static_cast<std::ptrdiff_t>(at + length));
        locked.insert(locked.begin() + static_cast<std::ptrdiff_t>(at), replacement.size(), true);
    }
    return copy;
}
