Wires removed
help_warn.tga
help_wiring.tga
Some parts of this vehicle no longer exist or are not allowed here, so they were
taken off together with their wires.

Check the vehicle on the Parts and Wiring screens and add what it needs again.
