Demo Contest
tile_tracksensor.tga
track_oval.tga
A race against RaceBot, a wheeled racer that keeps to the track: when one of its two track sensors leaves the track it steers back.
Two laps of the oval, counter-clockwise, through the checkpoints cp1 to cp4 in order. The first vehicle to finish wins; after four minutes the race is a draw. Limits: 80 points, 800 weight.
