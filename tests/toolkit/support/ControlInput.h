// Input aimed at a toolkit control, queued as display steps: points are in the control's
// client coordinates and turned into screen points when the step runs, once the form is
// shown and placed. Also what a dump learns from a control, and its pixels on screen.
#pragma once

#include "tests/platform/user/TestDisplay.h"

#include "platform/gdi/Bitmap.h"
#include "platform/user/WindowDetails.h"
#include "toolkit/core/Control.h"

namespace velmora::test {

void PressAt(TestDisplay& display, const TControl& control, int x, int y);
void MoveTo(TestDisplay& display, const TControl& control, int x, int y);
void ReleaseAt(TestDisplay& display, const TControl& control, int x, int y);
// Press and release at the point; the middle of the control when none is given.
void ClickOn(TestDisplay& display, const TControl& control);
void ClickOn(TestDisplay& display, const TControl& control, int x, int y);
// Press and release at the middle of a part of the control (a button, a row, a cell).
void ClickOn(TestDisplay& display, const TControl& control, const win::RECT& part);
// The middle of a rectangle, rounded towards its top left.
win::POINT MiddleOf(const win::RECT& rect);
// One key going down or coming up, without the other half.
void KeyDownOnly(TestDisplay& display, win::UINT virtualKey);
void KeyUpOnly(TestDisplay& display, win::UINT virtualKey);

// What the dump shows of the control's window beyond its own state.
WindowDetails DescribeControl(win::HWND hwnd);

// The screen's colour at a point of the control's client area.
win::COLORREF ScreenColorAt(const Bitmap& screen, const TControl& control, int x, int y);
// How many pixels of a rectangle of the control's client area show the colour on screen.
int CountScreenColor(const Bitmap& screen, const TControl& control, const win::RECT& area, win::COLORREF color);

} // namespace velmora::test
