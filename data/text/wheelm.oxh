WheelM chassis
tile_wheelm.tga
tile_wheelm.tga
A medium four-wheeled chassis: damage capacity 15, weight 1000. One deck of 12 x 8 attach points.
An engine sets its throttle, a steering part turns its front wheels.
