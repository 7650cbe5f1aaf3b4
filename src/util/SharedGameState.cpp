/*
 * Holds a small process-wide state, the last key code and a room-code table, in one function-local
 * object and answers room lookups in both directions. The table is read from the room codes file
 * by the first lookup only; after that even a failed read is not retried until
 * resetSharedForTests() replaces the whole state.
 */
#include "util/SharedGameState.h"

#include <vector>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/CommandScript.h"

namespace {

const char* const roomCodesFile = "text/RoomCodes.txt";

struct SharedState {
    int32_t lastKeyHit = 0;
    std::map<std::string, std::string> roomCodes;
    bool roomCodesLoaded = false;
};

SharedState& sharedState()
{
    static SharedState s;
    return s;
}

void loadRoomCodes()
{
    SharedState& s = sharedState();
    if (s.roomCodesLoaded)
        return;
    // Set before reading, so a missing or empty file logs its error once and leaves the table
    // empty for the rest of the process.
    s.roomCodesLoaded = true;
    std::string text;
    if (!readGameFile(roomCodesFile, text) || text.empty()) {
        ErrorLog::error("GameState::getRoomModelName(): Error loading %s.  No rooms available!\n",
                        roomCodesFile);
        return;
    }
    parseRoomCodes(text, roomCodesFile, s.roomCodes);
}

// The result ends before its first carriage return or line feed.
std::string cutAtLineEnd(std::string text)
{
    const auto end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.erase(end);
    return text;
}

} // namespace

void parseRoomCodes(const std::string& text, const std::string& fileName,
                    std::map<std::string, std::string>& codes)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A last line without LF is still parsed; a blank line has no tokens and is reported like
        // any other bad line.
        start = end == std::string::npos ? text.size() : end + 1;
        std::vector<std::string> tokens;
        // CR is not a separator here, so a model read from a CR-LF file keeps its CR; cutAtLineEnd
        // drops it on output.
        tokenize(line, " \t\n", tokens);
        if (tokens.size() == 2)
            codes[tokens[0]] = tokens[1];
        else
            ErrorLog::warning("GameState::getRoomModelName: Ignoring invalid line in %s: %s\n",
                              fileName.c_str(), line.c_str());
    }
}

namespace GameState {

int32_t getLastKeyHit() { return sharedState().lastKeyHit; }
void setLastKeyHit(int32_t key) { sharedState().lastKeyHit = key; }

std::string getRoomModelName(const std::string& code)
{
    loadRoomCodes();
    // A linear scan by exact code, giving the same entry a map lookup would.
    for (const auto& [entryCode, model] : sharedState().roomCodes)
        if (entryCode == code)
            return cutAtLineEnd(model);
    ErrorLog::error("GameState::getRoomModelName(%s): Invalid room code, returning twoLetterCode as model name.\n",
                    code.c_str());
    // An unknown code is handed back as the model name, cut at its first line end.
    return cutAtLineEnd(code);
}

std::string getRoomLetterCode(const std::string& modelName)
{
    loadRoomCodes();
    // When several codes share a model, the first code in sorted order wins.
    for (const auto& [code, model] : sharedState().roomCodes)
        if (model == modelName)
            return cutAtLineEnd(code);
    ErrorLog::error("GameState::getRoomLetterCode(%s): Invalid model name, returning model name as letter code.\n",
                    modelName.c_str());
    return cutAtLineEnd(modelName);
}

void resetSharedForTests() { sharedState() = SharedState(); }

} // namespace GameState
