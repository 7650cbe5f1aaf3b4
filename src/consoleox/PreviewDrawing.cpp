/*
 * Sets up the fixed GL rotations that place preview models in the console. It also draws a
 * structure at the current modelview origin with a fade, capturing the view matrix before the draw
 * and resetting it afterwards.
 */
#include "consoleox/PreviewDrawing.h"

#include "attachgrid/PhysicalProxy.h"
#include "consoleui/ConsoleComponent.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/CoordFrame.h"

void rotateModelIntoConsole()
{
    GLFunctionTable& gl = glTable();
    gl.glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
}

void rotateToFacing(const PhysicalProxy& component)
{
    const float angle = component.getFacingAngle();
    // A zero facing skips the GL call.
    if (angle != 0.0f)
        glTable().glRotatef(angle, 0.0f, 0.0f, 1.0f);
}

void drawStructureHere(graphics::Structure& structure, float alpha)
{
    structure.setCoordFrame(CoordFrame());
    structure.setAlpha(alpha);
    captureViewMatrix();
    structure.draw();
    resetViewMatrix();
}
