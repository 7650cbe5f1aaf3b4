Choosing a scenario
help_icon.tga
help_scenario.tga
The buttons on the left choose a category: Battle, Misc, Race, Sports or Tutorial.
Each list shows the scenarios of its category by level; a mark shows the ones you
have won.

Click a scenario to load it. Its name, a view of its arena and its description
appear on the right. Then press Vehicle to choose who takes part.
