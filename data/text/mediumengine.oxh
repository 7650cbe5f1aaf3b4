Medium engine
tile_mediumengine.tga
tile_mediumengine.tga
Drive, 10 points, weight 150, 4 x 4 cells.
throttle (-100 to 100) drives the vehicle forward or back; a wire into stop halts it.
On wheels it sets the chassis' throttle; on a hovercraft it pushes every tick.
