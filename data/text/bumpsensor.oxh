Bump sensor
tile_bumpsensor.tga
tile_bumpsensor.tga
Sensors, 3 points, weight 20, 2 x 2 cells.
bumped fires when the vehicle hits something; hits counts them.
