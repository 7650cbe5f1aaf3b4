Track Sensors
tile_tracksensor.tga
track_oval.tga
The third tutorial: sensors that steer.
A track sensor fires offTrack when it leaves the track and onTrack when it comes back. Wire offTrack to the steering's angle and onTrack to its centre, and drive one lap of the oval through the checkpoints cp1 to cp4, in order, within three minutes.
