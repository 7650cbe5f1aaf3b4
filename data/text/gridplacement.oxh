Placing parts
help_warn.tga
help_component.tga
The part did not fit there. Every cell under the part must be a free cell of the
grid.

Try another spot, or click the right mouse button while dragging to turn the part.
