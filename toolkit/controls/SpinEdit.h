// The spin edit: an edit box for a whole number with a pair of arrow buttons at its
// right, inside its field. The value is the text read as a number; the buttons and the
// Up and Down keys step it within the limits, leaving the focus is where a typed value
// outside them is brought back, and only what can make a number can be typed.
#pragma once

#include "toolkit/controls/Edit.h"

#include <cstdint>
#include <optional>

namespace velmora {

// The up and down buttons as they are drawn and hit: the upper half steps up, the lower
// half down. They are part of the spin edit's window and never take the focus.
class SpinButtons {
public:
    enum class Part { None, Up, Down };

    explicit SpinButtons(win::RECT bounds) : bounds_(bounds) {}

    const win::RECT& Bounds() const { return bounds_; }
    win::RECT PartRect(Part part) const;
    Part PartAt(int x, int y) const;
    // Raised grey buttons with black arrows (grey when disabled), `pressed` sunk in.
    void Paint(win::HDC dc, Part pressed, bool enabled) const;

private:
    win::RECT bounds_;
};

// A text read as a signed 32-bit number: blanks before it, an optional sign, then decimal
// digits or "$" and hexadecimal digits (at most 32 bits, taken as two's complement), and
// nothing after them. None when the text is no such number.
std::optional<std::int32_t> ReadSpinValue(std::string_view text);

class TSpinEdit : public TCustomEdit {
public:
    // The pause before a held button repeats, and the time between repeats.
    static constexpr win::UINT RepeatDelay = 400;
    static constexpr win::UINT RepeatInterval = 100;

    explicit TSpinEdit(TComponent* owner);

    const ComponentClass& Class() const override { return StaticClass(); }
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // The text as a number; MinValue when the text is no number.
    int Value() const;
    // Brought into the limits first, then shown as the text.
    void SetValue(int value);
    // Equal limits (0 and 0 at first) mean no limits. Changing them leaves the text.
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int increment);

    // The value brought into the limits.
    int CheckValue(std::int64_t value) const;
    // What the up and down buttons do: Value plus or minus Increment, within the limits;
    // a read-only spin edit beeps instead.
    void UpClick() { Step(1); }
    void DownClick() { Step(-1); }

    // The edit's keys, and Up and Down.
    bool WantsKey(win::UINT virtualKey) const override;
    void WndProc(TMessage& message) override;

    // Where the arrow buttons are, in client coordinates.
    SpinButtons Buttons() const;

protected:
    win::RECT TextRect() const override;

    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    // Digits, "+", "-", the decimal separator and control characters; anything else is
    // refused with a beep.
    void KeyPress(char character) override;
    void DoExit() override;
    void Describe(WindowDetails& details) override;

private:
    void Step(int direction);
    void PressButton(SpinButtons::Part part);
    void ReleaseButton();
    void RepeatTimer();
    void InvalidateButtons();

    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    // The button held down with the mouse, and whether the pointer is still over it.
    SpinButtons::Part held_ = SpinButtons::Part::None;
    bool heldShowsPressed_ = false;
};

} // namespace velmora
