#pragma once
// The GL set-up of every new context, run once it is current: clear colour, the fixed
// state the drawing code relies on (texturing on, lighting off, ...), the state cache back
// to its initial table, the extension probe, and the driver strings in the log.

namespace graphics {

void initGLState();

} // namespace graphics
