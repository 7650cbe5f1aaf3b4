Timer
tile_timer.tga
tile_timer.tga
Timers, 2 points.
expired fires once, delay seconds after the vehicle starts (while armed, as a new timer is) or after a wire into start. stop cancels it.
