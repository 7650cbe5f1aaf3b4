#pragma once
// The filter that script messages pass before they are shown on the HUD: offensive words,
// also in capitals, with look-alike digits and symbols, or with other characters between
// their letters, are replaced by a harmless text such as "<bleep>".
//
// A replaced span is never searched again and never joins its neighbours into a word, so
// filtering always ends, whatever the replacement texts hold.

#include <cstdint>
#include <string>
#include <vector>

#include "util/Singleton.h"

class Profanity : public Singleton<Profanity> {
public:
    // One finding: start position in the searched text and length; none has -1 and 0.
    struct Match {
        int32_t position = -1;
        int32_t length = 0;
        bool found() const { return position >= 0; }
    };

    // The game's own word list.
    Profanity();
    // A word list given as rows of the transposed table (see wordsFromRows).
    explicit Profanity(const std::vector<std::string>& rows);

    static Profanity* getInstance() { return instance(); }

    // Word c is column c of the rows, read downward until a row that is too short or has a
    // blank there; there are as many words as the first row has characters.
    static std::vector<std::string> wordsFromRows(const std::vector<std::string>& rows);

    // The filtered copy of `text`; unchanged when "user/daruzeviv/world/profanitytest" is 0.
    std::string filter(const std::string& text) const;
    // The first finding in `text`, by list order, through the plain, look-alike and letters passes.
    Match findProfanity(const std::string& text) const;
    const std::vector<std::string>& getWords() const { return mWords; }

    static const std::vector<std::string>& replacements();
    // One of the replacement texts, each equally likely (util::stdRand).
    static const std::string& randomReplacement();

private:
    // Positions marked in `locked` (same length as text, or empty) are never part of a finding.
    Match find(const std::string& text, const std::vector<bool>& locked) const;
    // The first word of the list found in `haystack`, skipping occurrences that touch a
    // locked position; positions map through `where` (-1: a separator).
    Match findWord(const std::string& haystack, const std::vector<int32_t>& where) const;

    std::vector<std::string> mWords;
};
