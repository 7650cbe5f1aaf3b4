#pragma once
// The chunk library's exceptions (they carry no data) and its trace mixin.

// A broken or incomplete chunk header format.
class ChuffHeaderError {};

// A value that does not fit its binary field.
class ChuffOError {};

// Empty mixin naming the trace channel of a class; adds no members.
template <int Channel>
class Traceable {};
