Vehicles
help_icon.tga
help_vehicle.tga
A vehicle is a chassis with parts on it and the wires between them. The chassis sets
where parts can go and how heavy the vehicle may be.

Each part costs points and adds weight. The labels under the slots show each
vehicle's points and weight and the totals of each team against the limits; a red
label means a team is over its limit and GO! stays off.
