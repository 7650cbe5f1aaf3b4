#pragma once
// The game's own output gains, which stand in for the system mixer's lines: the sound
// effects (the OpenAL listener gain) and the music (the synthesizer's gain). Each device
// applies its gain when it opens and whenever the gain changes. Main thread only.

#include <functional>

enum class OutputLine { Sound, Music };

// 0..1; both start at 1.
float outputGain(OutputLine line);
void setOutputGain(OutputLine line, float gain);
// The function that applies a line's gain to its open device (empty: none is open).
void setOutputGainApplier(OutputLine line, std::function<void(float)> apply);
