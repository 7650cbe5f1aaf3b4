Placing parts
help_icon.tga
help_component.tga
The box on the left holds the parts this scenario allows. Pick one to read about it,
then drag it onto the grid drawn over the chassis.

A part fits where its whole footprint lies on free cells. Click the right mouse
button while dragging to turn it. Drag a placed part to move it; Remove part takes
the selected part off. Hold the right button over the chassis to turn the view.
