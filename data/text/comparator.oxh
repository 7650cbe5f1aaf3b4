Comparator
tile_comparator.tga
tile_comparator.tga
Math, 2 points.
Compares a with b whenever either is set or compare is triggered: greater, less or equal.
