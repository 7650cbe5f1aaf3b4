Medium radar
tile_mediumradar.tga
tile_mediumradar.tga
Sensors, 15 points, weight 80, 3 x 3 cells.
Sweeps a sector ahead (range, width) four times a second. contact: something came into it; clear: it is empty again. target holds the nearest object.
