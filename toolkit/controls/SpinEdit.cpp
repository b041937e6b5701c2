// The spin edit and its arrow buttons. The value lives in the text alone, so that what
// the user typed stays as typed (out of range, even) until the focus leaves.
#include "toolkit/controls/SpinEdit.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

namespace velmora {
namespace {

// Edits a whole number as text, with two arrow buttons that step it. Value reads the text anew on
// each call and SetValue writes a limited number back, so no separate copy can fall out of step. A
// press on a button runs PressButton, which captures the mouse, starts a timer and takes the first
// step; RepeatTimer takes further steps until ReleaseButton ends the hold. held_ names the button
// held and heldShowsPressed_ tells whether the pointer is over it, which decides both the drawing
// and the repeating. Out-of-range numbers are brought into the limits when the focus leaves.
constexpr win::UINT RepeatTimerId = 1;
// The arrows are at most this many rows high (seven pixels wide at the base).
constexpr int MaxArrowRows = 4;

std::optional<std::int32_t> ReadDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (digit - '0');
        // Checked at every digit so that a long text cannot overflow the 64-bit sum. The bound
        // lets 2147483648 through, needed for the lowest negative number; the test after the loop
        // refuses it without a minus sign.
        if (magnitude > std::int64_t{1} << 31)
            return std::nullopt;
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

int HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

std::optional<std::int32_t> ReadHexadecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t bits = 0;
    for (char digit : digits) {
        int value = HexDigitValue(digit);
        if (value < 0)
            return std::nullopt;
        bits = bits * 16 + static_cast<std::uint64_t>(value);
        if (bits > 0xFFFFFFFFu)
            return std::nullopt;
    }
    auto word = static_cast<std::uint32_t>(bits);
    // Negating in 32 bits wraps, as the two's-complement reading does.
    if (negative)
        word = 0u - word;
    // The bits are reread as signed: $FFFFFFFF gives -1 and $7FFFFFFF gives 2147483647.
    return static_cast<std::int32_t>(word);
}

// Codes below 0x20 pass too, so that control characters such as backspace still reach the edit.
bool IsNumberCharacter(char character)
{
    auto code = static_cast<unsigned char>(character);
    return (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.' ||
           code < 0x20;
}

void PaintArrow(win::HDC dc, const win::RECT& face, bool up, int rows, win::COLORREF color)
{
    const int centre = face.left + (face.right - face.left - 1) / 2;
    // The face's shadow takes a line more at the bottom than its highlight at the top.
    const int top = face.top + (face.bottom - face.top - 1 - rows) / 2;
    win::HBRUSH brush = win::CreateSolidBrush(color);
    for (int row = 0; row < rows; ++row) {
        // With four rows an up arrow has half-widths 0, 1, 2 and 3, so lines of 1, 3, 5 and 7
        // pixels; a down arrow has them in reverse.
        const int half = up ? row : rows - 1 - row;
        win::RECT line{centre - half, top + row, centre + half + 1, top + row + 1};
        win::FillRect(dc, &line, brush);
    }
    win::DeleteObject(brush);
}

} // namespace

std::optional<std::int32_t> ReadSpinValue(std::string_view text)
{
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign comes before the dollar: -$10 reads as -16. A lone sign leaves an empty text, which
    // ReadDecimal turns away.
    if (!text.empty() && text.front() == '$')
        return ReadHexadecimal(text.substr(1), negative);
    return ReadDecimal(text, negative);
}

win::RECT SpinButtons::PartRect(Part part) const
{
    // An odd height gives its spare line to the lower part: 21 lines split into 10 and 11.
    const int middle = bounds_.top + (bounds_.bottom - bounds_.top) / 2;
    switch (part) {
    case Part::Up:
        return {bounds_.left, bounds_.top, bounds_.right, middle};
    case Part::Down:
        return {bounds_.left, middle, bounds_.right, bounds_.bottom};
    default:
        return {};
    }
}

SpinButtons::Part SpinButtons::PartAt(int x, int y) const
{
    // Right and bottom edges lie outside, as in Windows rectangles, and by the same rule the
    // middle line belongs to the lower part.
    if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom)
        return Part::None;
    return y < PartRect(Part::Up).bottom ? Part::Up : Part::Down;
}

void SpinButtons::Paint(win::HDC dc, Part pressed, bool enabled) const
{
    // Black behind the faces squares their cut corners; the lower face starts on the
    // upper one's last line, so that one black line parts them.
    FillColor(dc, bounds_, win::SystemColorValue(win::COLOR_WINDOWFRAME));
    win::RECT upper = PartRect(Part::Up);
    win::RECT lower = PartRect(Part::Down);
    lower.top -= 1;
    // An upper face 8 lines high leaves 8 - 5 = 3 rows; from 9 lines on the limit of 4 holds, and
    // a very low face still gets one row.
    const int rows = std::clamp((upper.bottom - upper.top - 5), 1, MaxArrowRows);
    const win::COLORREF arrow = win::GetSysColor(enabled ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT);
    for (auto [part, face, up] : {std::tuple{Part::Up, upper, true}, std::tuple{Part::Down, lower, false}}) {
        const bool down = part == pressed;
        DrawButtonFace(dc, face, down, false);
        if (down)
            win::OffsetRect(&face, 1, 1);
        PaintArrow(dc, face, up, rows, arrow);
    }
}

const ComponentClass& TSpinEdit::StaticClass()
{
    static const ComponentClass spinEditClass{"TSpinEdit", [](TComponent* owner) { return new TSpinEdit(owner); }};
    return spinEditClass;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner)
{
    SetText("0");
}

const PropertyList& TSpinEdit::PublishedProperties() const
{
    // The limits come before the value, which is brought into them.
    static const PropertyList list = TCustomEdit::PublishedProperties().With({
        Write<TSpinEdit, int>("Increment", &TSpinEdit::SetIncrement),
        Write<TSpinEdit, int>("MaxValue", &TSpinEdit::SetMaxValue),
        Write<TSpinEdit, int>("MinValue", &TSpinEdit::SetMinValue),
        Write<TSpinEdit, int>("Value", &TSpinEdit::SetValue),
    });
    return list;
}

int TSpinEdit::Value() const
{
    // Unreadable text counts as the minimum; a readable number is returned as typed, even outside
    // the limits.
    return ReadSpinValue(Text()).value_or(minValue_);
}

void TSpinEdit::SetValue(int value)
{
    SetText(std::to_string(CheckValue(value)));
}

void TSpinEdit::SetMinValue(int value)
{
    if (minValue_ == value)
        return;
    // The text is left alone here; the new limit takes effect at the next SetValue, step or loss
    // of focus.
    minValue_ = value;
}

void TSpinEdit::SetMaxValue(int value)
{
    if (maxValue_ == value)
        return;
    maxValue_ = value;
}

void TSpinEdit::SetIncrement(int increment)
{
    if (increment_ == increment)
        return;
    increment_ = increment;
}

int TSpinEdit::CheckValue(std::int64_t value) const
{
    // Equal limits mean no limits, so only the 32-bit range applies.
    if (maxValue_ != minValue_) {
        if (value < minValue_)
            value = minValue_;
        else if (value > maxValue_)
            value = maxValue_;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void TSpinEdit::Step(int direction)
{
    if (ReadOnly()) {
        win::MessageBeep(0);
        return;
    }
    // Added in 64 bits so that a step past the int range is limited rather than overflowing. With
    // limits 0 and 100, 98 plus an increment of 5 gives 103 and then 100.
    SetValue(CheckValue(std::int64_t{Value()} + std::int64_t{direction} * increment_));
    // Typing then replaces the number.
    SelectAll();
}

bool TSpinEdit::WantsKey(win::UINT virtualKey) const
{
    return virtualKey == win::VK_UP || virtualKey == win::VK_DOWN || TCustomEdit::WantsKey(virtualKey);
}

void TSpinEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case win::WM_TIMER:
        if (message.WParam == RepeatTimerId) {
            RepeatTimer();
            return;
        }
        break;
    case win::WM_CANCELMODE:
        ReleaseButton();
        break;
    case win::WM_SETCURSOR: {
        if (static_cast<win::HWND>(message.WParam) != ExistingHandle())
            break;
        win::POINT pointer{};
        win::GetCursorPos(&pointer);
        win::ScreenToClient(ExistingHandle(), &pointer);
        if (Buttons().PartAt(pointer.x, pointer.y) != SpinButtons::Part::None) {
            win::SetCursor(win::LoadCursor(win::HINSTANCE{}, win::IDC_ARROW));
            // A true result without calling the base keeps the arrow cursor over the buttons from
            // being replaced.
            message.Result = win::TRUE;
            return;
        }
        break;
    }
    default:
        break;
    }
    TCustomEdit::WndProc(message);
}

SpinButtons TSpinEdit::Buttons() const
{
    win::RECT field = ClientRect();
    win::InflateRect(&field, -FieldBorder, -FieldBorder);
    // About as wide as high, like a scroll bar's arrows, and never more than half the field.
    const int width = std::min((field.bottom - field.top) * 4 / 5, (field.right - field.left) / 2);
    // A field 20 high and 100 wide gets buttons 16 wide; at only 20 wide, half the field, 10, is
    // the limit. A field shrunk below nothing gives width 0 rather than a negative one.
    return SpinButtons({field.right - std::max(width, 0), field.top, field.right, field.bottom});
}

win::RECT TSpinEdit::TextRect() const
{
    win::RECT area = TCustomEdit::TextRect();
    area.right = std::max(area.left, Buttons().Bounds().left - TextMargin);
    return area;
}

void TSpinEdit::Paint(TCanvas& canvas)
{
    TCustomEdit::Paint(canvas);
    Buttons().Paint(canvas.Handle(), heldShowsPressed_ ? held_ : SpinButtons::Part::None, Enabled());
}

void TSpinEdit::MouseDown(TMouseButton button, unsigned shift, int x, int y)
{
    SpinButtons::Part part = Buttons().PartAt(x, y);
    if (part == SpinButtons::Part::None) {
        TCustomEdit::MouseDown(button, shift, x, y);
        return;
    }
    if (button != TMouseButton::mbLeft)
        return;
    // The buttons take no focus of their own: the spin edit has it.
    if (!HasFocus() && CanFocus())
        SetFocus();
    PressButton(part);
}

void TSpinEdit::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    // A quick second click on a button is one more step.
    if (Buttons().PartAt(x, y) != SpinButtons::Part::None)
        MouseDown(button, shift, x, y);
    else
        TCustomEdit::DblClick(button, shift, x, y);
}

void TSpinEdit::MouseMove(unsigned shift, int x, int y)
{
    if (held_ == SpinButtons::Part::None) {
        TCustomEdit::MouseMove(shift, x, y);
        return;
    }
    const bool over = Buttons().PartAt(x, y) == held_;
    if (over != heldShowsPressed_) {
        heldShowsPressed_ = over;
        InvalidateButtons();
    }
}

void TSpinEdit::MouseUp(TMouseButton button, unsigned shift, int x, int y)
{
    // While a button is held, releases of the other mouse buttons are ignored. The pointer's place
    // does not matter, as the step was taken at the press.
    if (held_ == SpinButtons::Part::None)
        TCustomEdit::MouseUp(button, shift, x, y);
    else if (button == TMouseButton::mbLeft)
        ReleaseButton();
}

void TSpinEdit::PressButton(SpinButtons::Part part)
{
    held_ = part;
    heldShowsPressed_ = true;
    win::SetCapture(Handle());
    win::SetTimer(Handle(), RepeatTimerId, RepeatDelay, nullptr);
    InvalidateButtons();
    // The hold is fully set up before the first step, so whatever the step sets off can end it
    // with ReleaseButton.
    Step(part == SpinButtons::Part::Up ? 1 : -1);
}

void TSpinEdit::ReleaseButton()
{
    // Mouse release, cancel mode and focus loss all end up here, so a call with nothing held must
    // do nothing.
    if (held_ == SpinButtons::Part::None)
        return;
    held_ = SpinButtons::Part::None;
    heldShowsPressed_ = false;
    win::KillTimer(ExistingHandle(), RepeatTimerId);
    if (win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
    InvalidateButtons();
}

void TSpinEdit::RepeatTimer()
{
    // A timer message may still arrive after the release; it must not step.
    if (held_ == SpinButtons::Part::None) {
        win::KillTimer(ExistingHandle(), RepeatTimerId);
        return;
    }
    // Setting a timer with the same id replaces it, so the initial RepeatDelay gives way to
    // RepeatInterval from the first tick on.
    win::SetTimer(ExistingHandle(), RepeatTimerId, RepeatInterval, nullptr);
    // Held but dragged off the button: it waits, popped up, for the pointer to return.
    if (heldShowsPressed_)
        Step(held_ == SpinButtons::Part::Up ? 1 : -1);
}

void TSpinEdit::InvalidateButtons()
{
    if (!HandleAllocated())
        return;
    win::RECT bounds = Buttons().Bounds();
    // No background erase is needed, since the buttons fill their whole rectangle.
    win::InvalidateRect(ExistingHandle(), &bounds, win::FALSE);
}

bool TSpinEdit::KeyDown(win::UINT virtualKey, unsigned shift)
{
    switch (virtualKey) {
    case win::VK_UP:
        UpClick();
        return true;
    case win::VK_DOWN:
        DownClick();
        return true;
    default:
        return TCustomEdit::KeyDown(virtualKey, shift);
    }
}

void TSpinEdit::KeyPress(char character)
{
    if (!IsNumberCharacter(character)) {
        win::MessageBeep(0);
        return;
    }
    TCustomEdit::KeyPress(character);
}

void TSpinEdit::DoExit()
{
    // The hold ends first so that no repeat steps follow once the focus is gone.
    ReleaseButton();
    TCustomEdit::DoExit();
    const int value = Value();
    // Rewrites the text only when the limits change the number: under limits 0 and 100, 007 stays
    // as typed while 150 becomes 100.
    if (CheckValue(value) != value)
        SetValue(value);
}

void TSpinEdit::Describe(WindowDetails& details)
{
    details.value = Value();
}

} // namespace velmora
