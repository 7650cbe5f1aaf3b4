Demo Contest
tile_thruster.tga
track_oval.tga
A race against RaceBot, a hovercraft that follows the track with its sensor.
Two laps of the oval, counter-clockwise, through the checkpoints cp1 to cp4 in order. The first vehicle to finish wins; after four minutes the race is a draw. Limits: 80 points, 800 weight.
