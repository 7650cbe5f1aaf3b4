Welcome to Ombrix
help_icon.tga
help_console.tga
Ombrix is a game of robot vehicles. You build a vehicle from a chassis and parts,
wire up its logic, and send it into a scenario: a race, a sport or a battle.

The buttons at the top of the console lead to the four screens: Scenario, Vehicle,
Parts and Wiring. GO! starts the chosen scenario when every slot holds a vehicle.

Press the ? button, or the help key, at any time to see the page that fits what you
are doing. The list at the top of this page holds every help page.
