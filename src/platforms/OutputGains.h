#pragma once
// The game's own output gains, which stand in for the system mixer's lines: the sound
// effects (the OpenAL listener gain) and the music (the synthesizer's gain). Each device
// applies its gain when it opens and whenever the gain changes. Main thread only. The
// store has no destructor, so devices closed during the process's exit may still use it.

enum class OutputLine { Sound, Music };

using OutputGainApplier = void (*)(void* device, float gain);

// 0..1; both start at 1.
float outputGain(OutputLine line);
void setOutputGain(OutputLine line, float gain);
// The function that applies a line's gain to its open device (null: none is open).
void setOutputGainApplier(OutputLine line, OutputGainApplier apply, void* device);
