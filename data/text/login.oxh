Logging in
help_icon.tga
help_login.tga
Pick your name in the Player list and press Log in. Your vehicles and your progress
are kept under your name.

New here? Type a name under New player and press Create. A new player starts with
the tutorial scenarios, which show the console step by step.
