#pragma once
// Drawing steps shared by the vehicle preview and its placement grid: models lie in the
// console's x-z plane with model x pointing up the console.

namespace graphics {
class Structure;
}
class PhysicalProxy;

// Turns model coordinates into console ones: -90 degrees about x, then 90 about z, so model
// x points up the console (-z), model y to the left (-x) and model z at the viewer (y).
void rotateModelIntoConsole();
// Turns the model by the component's facing ('e' 270, 's' 180, 'w' 90 degrees about z).
void rotateToFacing(const PhysicalProxy& component);
// Draws the structure at the origin with the given fade, the current modelview serving as
// the view of the 3-D drawing.
void drawStructureHere(graphics::Structure& structure, float alpha);
