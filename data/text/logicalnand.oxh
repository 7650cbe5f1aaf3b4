Logical NAND
tile_logicalnand.tga
tile_logicalnand.tga
Logic, 2 points.
The output is false while a and b are both true; becameTrue and becameFalse tell each change.
