Wires
help_icon.tga
help_wiring.tga
A wire runs from an event of one part to a property of another.

When the target property is an action, the wire triggers it. Otherwise the wire sets
it: either to a value you give, or to a property copied from the source part.

Give wires names that say what they do; the name is shown on the panel.
