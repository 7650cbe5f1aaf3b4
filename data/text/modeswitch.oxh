Mode switch
tile_modeswitch.tga
tile_modeswitch.tga
Control, 3 points.
Wire colours are modes: an uncoloured wire always acts, a wire of colour c only while the vehicle is in mode c.
apply puts the vehicle in this switch's mode (its colour); reset returns to mode 0. switched follows each change.
