Something went wrong
help_warn.tga
help_console.tga
Ombrix could not do what was asked. The console line at the bottom of the screen,
and the log file, say more.

If a vehicle is involved, open it on the Vehicle screen and save it again.
