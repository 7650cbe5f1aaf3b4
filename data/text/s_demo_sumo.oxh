Demo Sumo
tile_bumpsensor.tga
room_su_floor.tga
Sumo against SumoBot, which pushes at full throttle.
A vehicle that gets farther than 5 metres from the centre of the ring loses. After two minutes with both inside, the bout is a draw. Limits: 60 points, 700 weight.
