Rocket launcher
tile_rocketlauncher.tga
tile_rocketlauncher.tga
Weapons, 20 points, weight 120, 2 x 6 cells.
A wire into fire launches a rocket when the launcher is loaded. fired follows each launch, ready each reload (reload seconds).
