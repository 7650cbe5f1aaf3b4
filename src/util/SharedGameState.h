#pragma once
// The part of the game state that modules below the start-up wiring use as well: the
// character code of the last key hit (set by the developer key listener and by scripts)
// and the table of room codes. The rest of the game state is in app/GameState.h.

#include <cstdint>
#include <map>
#include <string>

namespace GameState {

int32_t getLastKeyHit();
void setLastKeyHit(int32_t key);

// Room codes from "text/RoomCodes.txt", read on first use.
std::string getRoomModelName(const std::string& code);
std::string getRoomLetterCode(const std::string& modelName);

// Forgets the last key and the room codes read (the game state's resetForTests).
void resetSharedForTests();

} // namespace GameState

// Reads the room codes text: lines of exactly two tokens (code, model name); other lines
// are skipped with a warning naming `fileName`. A later code replaces an earlier one.
void parseRoomCodes(const std::string& text, const std::string& fileName,
                    std::map<std::string, std::string>& codes);
