Choosing vehicles
help_icon.tga
help_vehicle.tga
The slots at the bottom are the places in the scenario's teams. Click a slot to
make it current; its arrows step through the vehicles offered for it.

Drag a chassis or one of your vehicles from the box on the left onto a slot. A
chassis starts a new vehicle: give it a name and a description, then add parts on
the Parts screen and wire it on the Wiring screen.

Delete removes one of your vehicles for good; Clear slot only empties the slot.
