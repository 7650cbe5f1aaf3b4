OX Basics
tile_looptimer.tga
room_tg_floor.tga
The second tutorial: logic on the wiring panel.
Wires carry events from one component to another. Wire a timer to the engine, and perhaps a second one to the steering, so that your vehicle moves at least 5 metres away from where it starts. You have one minute.
