Steering
tile_steering.tga
tile_steering.tga
Drive, 5 points, weight 50, 2 x 2 cells.
angle (-45 to 45 degrees) turns the vehicle; center straightens it.
