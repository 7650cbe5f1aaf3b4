Broadcast
tile_broadcast.tga
tile_broadcast.tga
Control, 1 point.
show puts the message on the screen; shown follows.
