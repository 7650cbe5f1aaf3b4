Timer
tile_timer.tga
tile_timer.tga
Timers, 2 points.
expired fires once, delay seconds after a wire into start (or the vehicle's start when armed). stop cancels it.
