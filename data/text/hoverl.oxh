HoverL chassis
tile_hoverl.tga
tile_hoverl.tga
A light hovercraft: damage capacity 20, weight 800. Two decks of attach points: 16 x 8 cells on top, 4 x 8 on the nose.
It floats: engines and thrusters push it, steering turns it with a torque. It slides, so steer early.
