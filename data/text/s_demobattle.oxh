Demo Battle
tile_rocketlauncher.tga
room_ar_floor.tga
A battle against DemoBot in the arena.
DemoBot's radar looks for foes and its launcher fires rockets at them. The first vehicle destroyed loses; after three minutes the battle is a draw. Limits: 100 points, 900 weight.
