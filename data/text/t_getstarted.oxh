Get Started
tile_mediumengine.tga
room_tg_floor.tga
The first tutorial. Your vehicle starts at the west end of the test hall; the goal lies eight metres ahead.
Pick the WheelM chassis for the slot, put a medium engine on it and wire a loop timer's tick to the engine's throttle. Press Go: the vehicle must come within 2 metres of the goal within three minutes.
