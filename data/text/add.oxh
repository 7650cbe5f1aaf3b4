Add
tile_mathadd.tga
tile_mathadd.tga
Math, 2 points.
sum is a + b; changed fires when it changes. Copy wires pass the sum on.
