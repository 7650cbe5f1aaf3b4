Parts
help_icon.tga
help_component.tga
Physical parts sit on the chassis: engines, steering, weapons and sensors. Logical
parts live only on the wiring panel: timers, logic gates, arithmetic.

Select a part to see its page. Its properties can be changed on the Wiring screen.
