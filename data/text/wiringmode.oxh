Wiring
help_icon.tga
help_wiring.tga
The panel shows every part of the vehicle as a tile. Drag logical parts from the box
on the left onto the panel.

Drag from one tile onto another to draw a wire: when the first part sends its event,
the wire triggers or sets a property of the second. Select a tile to edit its
properties in the inspector on the right; select a wire to choose its event, its
target property and its value.
