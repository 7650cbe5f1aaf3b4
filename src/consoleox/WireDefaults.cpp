/*
 * Loads the default wiring rules from a packed text file into a map keyed by a pair of class
 * tokens, on the first getInstance; reset drops the instance so the next getInstance reads the
 * file again. Each line is split on spaces and slashes into two key tokens, two rule tokens and an
 * optional fifth. find records the last key and result, so describeRule prints the rule last
 * looked up.
 */
#include "consoleox/WireDefaults.h"

#include <memory>
#include <vector>

#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/assets/PackedFile.h"

namespace {

std::unique_ptr<WireDefaults>& wireDefaultsSlot() { return util::managerSlot<WireDefaults, ShutdownStage::Workshop>(); }

std::vector<std::string> splitRuleLine(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : line) {
        // Runs of separators give no empty tokens: "a//b c" gives a, b and c.
        if (c == ' ' || c == '/') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(token);
    return tokens;
}

} // namespace

WireDefaults& WireDefaults::getInstance()
{
    std::unique_ptr<WireDefaults>& defaults = wireDefaultsSlot();
    if (!defaults) {
        defaults = std::make_unique<WireDefaults>();
        // The file is read only when the instance is created. If it fails to open, the failure is
        // logged and the rule set stays empty, so every find returns null.
        defaults->readFile(FILE_NAME);
    }
    return *defaults;
}

void WireDefaults::reset() { wireDefaultsSlot().reset(); }

void WireDefaults::readFile(const std::string& name)
{
    PackedFile file;
    if (!file.open(name)) {
        ErrorLog::error("WiringPanel: couldn't open %s\n", name.c_str());
        return;
    }
    std::string text;
    char buffer[4096];
    // Chunks of up to 4096 bytes are appended until read returns 0.
    for (std::size_t n; (n = file.read(buffer, 1, sizeof buffer)) > 0;)
        text.append(buffer, n);
    readText(text, name);
}

void WireDefaults::readText(const std::string& text, const std::string& name)
{
    std::size_t start = 0;
    // Each line is passed on without its '\n'. A trailing newline adds no empty last line, because
    // the loop stops once start reaches the size.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        readLine(text.substr(start, end - start), name);
        start = end + 1;
    }
}

void WireDefaults::readLine(const std::string& raw, const std::string& name)
{
    std::string line = raw;
    // Trailing spaces and '\r' are stripped, so files with CRLF line ends parse the same as
    // others.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const std::vector<std::string> tokens = splitRuleLine(line);
    // Blank lines are skipped, and so is any line whose first token starts with a quote.
    if (tokens.empty() || tokens[0][0] == '\'')
        return;
    if (tokens.size() != 4 && tokens.size() != 5) {
        ErrorLog::error("%s", ("WiringPanel: bogus line in " + name + ":\n" + line + "\n").c_str());
        return;
    }
    // Tokens 2, 3 and the optional 4 fill the rule's fields in order. With two named classes, "A B
    // e p *" keeps its "*".
    Rule rule{tokens[2], tokens[3], tokens.size() == 5 ? tokens[4] : std::string()};
    // Beside a "*" class a "*" source-property token means none; between two named classes
    // it stays and means no preference.
    if (rule.sourceProps == "*" && (tokens[0] == "*" || tokens[1] == "*"))
        rule.sourceProps.clear();
    // emplace keeps the first rule for a key. Later duplicates are logged and dropped.
    if (!mRules.emplace(makeKey(tokens[0], tokens[1]), rule).second)
        ErrorLog::error("%s", ("WiringPanel: duplicate key in " + name + ", ignoring:\n" + line + "\n").c_str());
}

const WireDefaults::Rule* WireDefaults::find(const std::string& key)
{
    const auto found = mRules.find(key);
    // The key is recorded even on a miss, with mLatest null, so describeRule then returns an empty
    // string.
    mLatestKey = key;
    mLatest = found == mRules.end() ? nullptr : &found->second;
    return mLatest;
}

std::string WireDefaults::describeRule() const
{
    if (mLatest == nullptr)
        return {};
    // A rule with no source properties prints as key/events/props, without a fourth part.
    std::string text = mLatestKey + "/" + mLatest->sourceEvents + "/" + mLatest->destProps;
    if (!mLatest->sourceProps.empty())
        text += "/" + mLatest->sourceProps;
    return text;
}
