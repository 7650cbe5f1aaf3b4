Thruster
tile_thruster.tga
tile_thruster.tga
Drive, 8 points, weight 60, 2 x 3 cells.
thrust (0 to 100) pushes the vehicle forward on any chassis; off stops it.
