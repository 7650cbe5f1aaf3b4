#pragma once
// The splash screen drawn while the program starts: product and maker logos, two side
// pictures, a progress bar and the version text in a small glyph font, as plain textured
// quads in the GL space left by start-up (x and y from -1 to 1), then shown. A frame uploads
// each of its images once and deletes them after showing it, so no splash texture stays in GL.

#include <string>

namespace graphics {

// One splash frame; progress from 0 (empty bar) to 1 (full bar).
void drawSplashScreen(const std::string& text, float progress);
// The image (a texture file name) on the rectangle x0, y0, x1, y1 with texture coordinates
// u..u + du, v..v + dv; its texture is deleted right after.
void drawTexturedRect(float x0, float y0, float x1, float y1, const std::string& imageName, float u, float v,
                      float du, float dv);
// The characters of "Numbers.tga" (digits, ".", "-", "K", "L", "M", "W"), 0.03 wide and
// 0.07 high from (x, y) rightward; any other character is skipped without advancing.
void drawSplashText(float x, float y, const std::string& text);

} // namespace graphics
