Friend or foe filter
tile_filter_iff.tga
tile_filter_iff.tga
Logic, 3 points.
Set target to an object (a radar's target, say): foe when it is of another team, friend when of this vehicle's team, none when there is no object.
