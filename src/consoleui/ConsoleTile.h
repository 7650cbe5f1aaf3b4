#pragma once
// One texture drawn as a quad in the console plane; the workshop's bricks use it. The v
// offset scrolls the texture along z.

#include "util/Color.h"

namespace graphics {
class Texture;
}

class ConsoleTile {
public:
    explicit ConsoleTile(graphics::Texture* texture = nullptr) : mTexture(texture) {}
    void setTexture(graphics::Texture* texture) { mTexture = texture; }
    graphics::Texture* getTexture() const { return mTexture; }

    // Without a texture: an error line and nothing drawn.
    void draw(Color color, float width, float height, float v);

private:
    graphics::Texture* mTexture; // not owned
};
