#pragma once
// The life of the keyboard and the mouse follows the game window's: created with the
// window, closed with it, given up when the game loses the foreground and taken back
// when it returns.

// After the window is created and shown: the mouse, then the keyboard; the keyboard's result.
bool initInputDevices();
// When the window is destroyed: the keyboard, then the mouse; the mouse's result.
bool closeInputDevices();
// On activation: the mouse, then the keyboard.
void reacquireInputDevices();
// On deactivation: the mouse, then the keyboard.
void unacquireInputDevices();
