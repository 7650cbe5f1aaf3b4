Logical AND
tile_logicaland.tga
tile_logicaland.tga
Logic, 2 points.
The output is true while a and b are both true; becameTrue and becameFalse tell each change.
