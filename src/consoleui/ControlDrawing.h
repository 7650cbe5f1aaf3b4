#pragma once
// Drawing helpers of the textured value controls (slider, multi-state button, dials):
// loading their textures, binding one, and quads given as texture and console corners.

#include <string>

#include "util/Color.h"

namespace graphics {
class Texture;
}

// Loaded through the texture manager; null when the manager has no texture for it.
graphics::Texture* loadControlTexture(const std::string& fileName);

// Caches the texture when it needs it, then binds it; false for null.
bool bindControlTexture(graphics::Texture* texture);

void setControlColor(Color color);

// One corner of a quad: texture coordinates (s, t) at console point (x, z) of the x-z plane.
struct QuadCorner {
    float s;
    float t;
    float x;
    float z;
};

void drawQuad(const QuadCorner (&corners)[4]);

// A value written or used as a whole number: truncated toward zero and held to the int
// range (layout scripts give ranges of any size).
int wholeNumber(float value);
