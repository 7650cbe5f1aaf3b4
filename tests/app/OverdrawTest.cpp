/*
 * Records the GL calls of one overdraw measurement: the stencil is enabled and cleared, set to
 * count every fragment, then the width by height area given at the end is read back and the
 * stencil is disabled again.
 */
#include <gtest/gtest.h>

#include "app/Overdraw.h"
#include "platforms/RecordingGL.h"

namespace {

TEST(Overdraw, StencilCountsEveryFragmentAndIsReadBack)
{
    RecordingGL gl;
    beginOverdrawMeasure();
    endOverdrawMeasure(4, 2);
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{
                              "glEnable(2960)", "glClearStencil(0)", "glClear(1024)", "glStencilFunc(519, 0, 0)",
                              "glStencilOp(7680, 7682, 7682)", "glReadPixels(0, 0, 4, 2, 6401, 5121, ptr)",
                              "glDisable(2960)"}));
}

} // namespace
