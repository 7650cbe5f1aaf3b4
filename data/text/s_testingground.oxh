Testing Ground
tile_wheelm.tga
room_tg_floor.tga
The sandbox: the test hall, no opponent and no goal.
Drive any vehicle for two minutes to see what its wiring does. The run ends in a draw and the results screen takes you back to the console.
