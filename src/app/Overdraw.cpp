/*
 * Measures overdraw with the stencil buffer: the begin call clears the stencil and makes each
 * fragment increment its pixel, and the end call reads the values back and sums them.
 */
#include "app/Overdraw.h"

#include <vector>

#include "platforms/GLEntryPoints.h"

void beginOverdrawMeasure()
{
    GLFunctionTable& gl = glTable();
    gl.glEnable(GL_STENCIL_TEST);
    gl.glClearStencil(0);
    gl.glClear(GL_STENCIL_BUFFER_BIT);
    // GL_ALWAYS passes every fragment, and the two GL_INCR ops count it whether the depth test
    // fails or passes.
    gl.glStencilFunc(GL_ALWAYS, 0, 0);
    gl.glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
}

uint64_t endOverdrawMeasure(int32_t width, int32_t height)
{
    GLFunctionTable& gl = glTable();
    std::vector<uint8_t> stencil(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    gl.glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    uint64_t sum = 0;
    for (uint8_t value : stencil)
        sum += value;
    gl.glDisable(GL_STENCIL_TEST);
    return sum;
}
