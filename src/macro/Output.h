#pragma once
// Output areas: numbered destinations of generated text. Area 0 is the run's output
// stream; the others are kept in memory and copied to the output, in ascending order,
// when the run ends.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Zumbrelo {

struct Object;

// The stream area 0 writes to (null: the null stream).
void bindOutputStream(std::ostream* out);
// A run starts at the start of a line, whatever the run before it wrote last.
void resetLastCharacter();
// Through the line buffer and the breakline function in force.
void writeText(std::string_view text);
// Straight to the current area.
void writeRaw(std::string_view text);
// GEN output of a value.
void generate(Object* value);
// -1 only asks; answers the number of the area that was current (-1 when none).
int32_t selectArea(int32_t number);
// End of a successful run: unfinished lines written raw, areas copied to the output.
void flushAreas();
// Per-run clean-up: every area is dropped.
void discardAreas() noexcept;

} // namespace Zumbrelo
