Scenarios
help_icon.tga
help_scenario.tga
A scenario sets the arena, the teams and their slots, the parts you may use and the
point and weight limits of each team.

Read the description to learn how to win. Winning every scenario of every category
opens a final one.
