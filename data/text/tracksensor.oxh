Track sensor
tile_tracksensor.tga
tile_tracksensor.tga
Sensors, 4 points, weight 20, 2 x 2 cells.
onTrack and offTrack tell when the sensor crosses the edge of the scenario's track.
