Demo Battle
tile_rocketlauncher.tga
room_ar_floor.tga
A battle against DemoBot in the arena. The first vehicle destroyed loses; after three minutes the battle is a draw. Limits: 100 points, 900 weight.
DemoBot drives a slow circle to its left. Its radar, friend or foe filter and rocket launcher fire at whatever comes into view ahead, once every two seconds.
Its first rocket leaves the moment the battle starts, straight at your start, and one rocket destroys any chassis. A vehicle that stays there, or drives straight at DemoBot, is hit within five seconds.

To win, keep moving and fire faster than DemoBot:
Chassis: WheelM.
On the chassis, anywhere, facing forward: a medium engine with throttle 30, a steering with angle -15 (a slow right turn), a rocket launcher with reload 0.5 and a medium radar with range 20.
On the wiring panel: a friend or foe filter and a loop timer with period 0.5.
Wires: radar contact to the filter's target, copying the radar's target; radar clear to the filter's target, copying the target; loop timer tick to the filter's check; filter foe to the launcher's fire.
That costs 55 points and weighs 400. Your turn takes you out of the way of DemoBot's first rocket, and your rockets, one every half second, cross the circle it drives.
