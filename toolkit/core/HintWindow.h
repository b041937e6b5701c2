// The standard hint window: a small bordered popup that shows a hint text in the
// application's hint colour, topmost and without taking the activation. A class derived
// from it may replace its creation parameters, its painting and its activation; the
// test of whether a message cancels the hint follows them.
#pragma once

#include "toolkit/core/WinControl.h"

#include <string_view>

namespace velmora {

class THintWindow : public TWinControl {
public:
    explicit THintWindow(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // The virtual operations in their slot order: CreateParams and Paint (inherited),
    // then these two.
    // Shows the window at the rectangle (screen coordinates) with the text.
    virtual void ActivateHint(win::RECT rect, std::string_view text);
    // Whether a message passing through the application's loop cancels the hint:
    // keyboard messages, WM_COMMAND and the client-area mouse-button messages.
    virtual bool IsHintMsg(const win::MSG& message);

    // The window's canvas, whose font is MS Sans Serif 8 pt in the window-text colour.
    using TWinControl::Canvas;
    // The window's size for a text: wrapped at a third of the screen's width, with the
    // margins round it.
    win::SIZE SizeFor(std::string_view text);

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(TCanvas& canvas) override;
    // Sizes the window to its text (the text-changed notification).
    virtual void SizeToText();
};

} // namespace velmora
