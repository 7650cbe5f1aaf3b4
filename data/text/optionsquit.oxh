Options
help_icon.tga
help_login.tga
This panel logs players in and holds the options.

Music and Effects set the volumes; they are kept for each player. Gamma makes the
whole picture lighter or darker and is kept for everyone.

Quit leaves Ombrix. Vehicles with unsaved changes are saved first.
