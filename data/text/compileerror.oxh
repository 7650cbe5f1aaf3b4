Compile error
help_warn.tga
help_wiring.tga
Your vehicle could not be compiled, so it cannot run.

This usually comes from a name that is not allowed: part and wire names must start
with a letter and hold only letters, digits and underscores. Rename the part or wire
named in the message and try again.
