#pragma once
// The one reader of particle-component description texts (scripts and data pass them).
// A text is matched against a pattern from left to right: letters and parentheses must
// stand as written; a blank matches any run of white space, including none; "%f" reads a
// decimal floating-point number, "%d" a decimal integer and "%s" a word of non-blank
// characters, each after skipping white space. Matching stops at the first character that
// does not fit; each value is stored as soon as it is read, so callers that must keep their
// fields on a rejected text read into temporaries. Text after the last value is ignored.
// A number that is not finite in a float (or a word that is not a number) stops matching;
// integers are clamped to the int32 range.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace effects {

using DescriptionValue = std::variant<float*, int32_t*, std::string*>;

// The number of values read (and stored) before matching stopped.
int matchDescription(std::string_view text, std::string_view pattern,
                     std::initializer_list<DescriptionValue> values);

} // namespace effects
