// The balloon unit's start-up, its exit step, and the switch between the balloon and the
// standard hint window class.
#pragma once

namespace velmora {

// Runs once when the library starts, after the toolkit's start-up (the application
// exists and shows hints): registers TBalloonHint, puts the settings at their start
// values (EffectiveMaxWidth stays 0 until MaxWidth is written), creates ShadowPattern,
// installs TBalloonHintWindow as the application's hint window class and registers the
// exit procedure that frees ShadowPattern and removes a hook still installed. The class
// stays installed at the end. Throws std::runtime_error when the pattern cannot be made.
void InitializeBalloonUnit();

// Switches the application's hint window class to TBalloonHintWindow (balloon true) or
// THintWindow, by switching ShowHint off and back to what it was: with hints on, the
// hint window is replaced at once by one of the new class; with hints off the class
// takes effect when they are next switched on.
void SelectHintWindowClass(bool balloon);

} // namespace velmora
