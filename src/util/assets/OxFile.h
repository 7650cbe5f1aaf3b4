#pragma once
// Handles with their own read positions over shared C streams: every opener of one path
// and mode gets its own handle, all of them read through one open stream, and every read
// first moves the stream to the handle's position. Integer arguments are passed by address.

#include <cstdint>

// Opens (or shares) a stream; answers the handle (1 + slot index), 0 on failure.
int32_t Oxfopen(const char* path, const char* mode);
// Answers 0, or the C library's result when the last handle on the stream is closed.
int32_t Oxfclose(const int32_t* handle);
// Whence 1 from the start, 2 from the handle's position, 3 from the length; answers 0,
// or 1 for any other whence.
int32_t Oxfseek(const int32_t* handle, const int32_t* offset, const int32_t* whence);
int32_t Oxfread(void* buffer, const int32_t* elementSize, const int32_t* count, const int32_t* handle);
int32_t Oxfgetc(const int32_t* handle);
char* Oxfgets(char* buffer, const int32_t* size, const int32_t* handle);
int32_t Oxftell(const int32_t* handle);
int32_t Oxfeof(const int32_t* handle);
