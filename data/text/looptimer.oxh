Loop timer
tile_looptimer.tga
tile_looptimer.tga
Timers, 2 points.
tick fires every period seconds while running; start and stop switch it.
