#pragma once
// The rules that refine a new wire's event, properties and type, read once from
// "text/wiredefaults.txt". Each rule line names a source class and a destination class
// (either may be "*"), source events, destination properties and optionally source
// properties; tokens are separated by blanks and "/". Keys are "source/destination"; the
// first line of a key wins.

#include <map>
#include <string>

class WireDefaults {
public:
    static constexpr const char* FILE_NAME = "text/wiredefaults.txt";

    // The three fields exactly as written; sourceProps is empty when the line had none.
    struct Rule {
        std::string sourceEvents;
        std::string destProps;
        std::string sourceProps;
    };

    // The process's table, read from the file on first use.
    static WireDefaults& getInstance();
    // Forgets the table, so that the next getInstance reads the file again (tests).
    static void reset();

    WireDefaults() = default;
    // Reads the file; an unreadable file is logged and leaves the table empty.
    void readFile(const std::string& name);
    // Adds the rules of the text's lines; bad and duplicate lines are logged and skipped.
    void readText(const std::string& text, const std::string& name);
    void readLine(const std::string& line, const std::string& name);

    // The rule of the key, or null; remembered for describeRule.
    const Rule* find(const std::string& key);
    // The latest rule found as one line of text; empty when the latest lookup failed.
    std::string describeRule() const;
    std::size_t size() const { return mRules.size(); }

    static std::string makeKey(const std::string& first, const std::string& second) { return first + "/" + second; }

private:
    std::map<std::string, Rule> mRules;
    std::string mLatestKey;
    const Rule* mLatest = nullptr;
};
