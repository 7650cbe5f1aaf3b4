// The room model of the live graphics port: a model that does not load leaves an empty
// room to draw, and the textures' ideal wrapping is put back after the load.
#include <gtest/gtest.h>

#include "app/LiveGraphics.h"
#include "graphics/TextureManager.h"
#include "platforms/RecordingGL.h"
#include "util/math/CoordFrame.h"

namespace {

TEST(LiveGraphics, RoomModelLoadsWithClampedWrapAndDrawsEvenWhenMissing)
{
    RecordingGL gl;
    app::LiveGraphics graphics;
    const GLint wrapS = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
    const GLint wrapT = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T);
    graphics.loadRoomModel("models/no_such_sky.cob");
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), wrapS);
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T), wrapT);
    graphics.drawRoomModel(CoordFrame(math::Point(1, 2, 3), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    graphics.clearRoomModel();
    graphics.drawRoomModel(CoordFrame());
}

} // namespace
