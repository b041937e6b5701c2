// Edit boxes. The text is the control's caption, so the window text, the dump and the
// program all see one string; the edit adds the caret, the selection and the horizontal
// scroll (the first character shown), all in characters.
#include "toolkit/controls/Edit.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

// Turns keys, mouse and program calls into changes of one caption, one selection and one scroll
// position. Typing and deleting go through ReplaceSelection, where TypeOver applies the rules, and
// the stored text comes back in TextChanged; moves that leave the text alone go through Select.
// Both paths scroll first and place the caret afterwards, because painting, hit testing and the
// caret all measure from firstVisible_. The system caret lives from DoEnter to DoExit, and
// hasFocus_ guards its use in between.
constexpr std::array EditingKeys{win::VK_LEFT, win::VK_RIGHT, win::VK_HOME, win::VK_END, win::VK_DELETE, win::VK_BACK};

// Letter and digit keys have the codes of their capital ASCII characters, so lower case is not
// tested: 0x61, an "a" in ASCII, is the 1 of the numeric pad here.
bool IsCharacterKey(win::UINT key)
{
    return key == win::VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= win::VK_NUMPAD0 && key <= win::VK_DIVIDE) || (key >= win::VK_OEM_1 && key <= win::VK_OEM_3) ||
           (key >= win::VK_OEM_4 && key <= win::VK_OEM_7);
}

} // namespace

const ComponentClass& TEdit::StaticClass()
{
    static const ComponentClass editClass{"TEdit", [](TComponent* owner) { return new TEdit(owner); }};
    return editClass;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 24);
    SetColor(win::SystemColorValue(win::COLOR_WINDOW));
    SetTabStop(true);
}

const PropertyList& TCustomEdit::PublishedProperties() const
{
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TCustomEdit, bool>("AutoSelect", &TCustomEdit::SetAutoSelect),
        Write<TCustomEdit, TEditCharCase>("CharCase", &TCustomEdit::SetCharCase),
        Write<TCustomEdit, int>("MaxLength", &TCustomEdit::SetMaxLength),
        Write<TCustomEdit, bool>("ReadOnly", &TCustomEdit::SetReadOnly),
        WriteEvent<TCustomEdit>("OnChange", &TCustomEdit::OnChange),
    });
    return list;
}

void TCustomEdit::SetText(std::string_view text)
{
    // Converting before storing lets TextChanged find nothing left to turn, so the text is stored
    // once.
    TControl::SetText(ConvertCase(text, rules_.charCase));
}

void TCustomEdit::SetMaxLength(int length)
{
    // A negative length counts as 0, which is no limit.
    length = std::max(length, 0);
    if (rules_.maxLength == length)
        return;
    rules_.maxLength = length;
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    if (rules_.charCase == charCase)
        return;
    rules_.charCase = charCase;
    // Runs after the rule is stored, since SetText reads it. Going back to ecNormal changes no
    // letter: those already turned stay as they are.
    SetText(Text());
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (rules_.readOnly == readOnly)
        return;
    rules_.readOnly = readOnly;
}

std::string TCustomEdit::SelText() const
{
    return Text().substr(selection_.Start(), selection_.End() - selection_.Start());
}

void TCustomEdit::SetSelStart(int start)
{
    auto position = static_cast<std::size_t>(std::max(start, 0));
    Select(position, position);
}

void TCustomEdit::SetSelLength(int length)
{
    std::size_t start = selection_.Start();
    // The anchor stays at the start and the caret goes to the far end. Select cuts what passes the
    // text: start 3 and length 10 in five characters select 3 to 5.
    Select(start, start + static_cast<std::size_t>(std::max(length, 0)));
}

void TCustomEdit::SelectAll()
{
    Select(0, Text().size());
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange();
}

bool TCustomEdit::WantsKey(win::UINT virtualKey) const
{
    return IsCharacterKey(virtualKey) ||
           std::find(EditingKeys.begin(), EditingKeys.end(), virtualKey) != EditingKeys.end();
}

void TCustomEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case win::WM_SETTEXT: {
        // Text set from outside goes through SetText; the window text that SetText then
        // stores comes back here equal to the caption and is kept by the default.
        std::string_view given = message.LParam ? reinterpret_cast<const char*>(message.LParam) : "";
        if (given != Caption()) {
            SetText(given);
            message.Result = win::TRUE;
            return;
        }
        break;
    }
    case win::WM_SETCURSOR:
        // Only the client area of this very window gets the I-beam; anything else falls through to
        // the base class.
        if (static_cast<win::HWND>(message.WParam) == ExistingHandle() &&
            win::LOWORD(static_cast<win::DWORD>(message.LParam)) == win::HTCLIENT) {
            win::SetCursor(win::LoadCursor(win::HINSTANCE{}, win::IDC_IBEAM));
            message.Result = win::TRUE;
            return;
        }
        break;
    // The drag has to end here too, or later mouse moves would go on stretching the selection.
    case win::WM_CANCELMODE:
        EndDrag();
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

win::RECT TCustomEdit::TextRect() const
{
    win::RECT area = ClientRect();
    // A client area of 121 by 24 gives left 4, top 2, right 117, bottom 22.
    win::InflateRect(&area, -(FieldBorder + TextMargin), -FieldBorder);
    return area;
}

bool TCustomEdit::ReplaceSelection(std::string_view inserted)
{
    const TTyping typing = TypeOver(Text(), selection_.Start(), selection_.End(), inserted, rules_);
    if (typing.beep)
        win::MessageBeep(0);
    if (typing.refused)
        return false;
    // With the text unchanged, such as "a" typed over a selected "a", the caret is moved directly.
    // Leaving it in caretAfterEdit_ could hand it to a later text that the program sets.
    if (typing.text == Text()) {
        Select(typing.caret, typing.caret);
        return false;
    }
    // TextChanged takes the caret from here.
    caretAfterEdit_ = typing.caret;
    TControl::SetText(typing.text);
    return true;
}

void TCustomEdit::DeleteCharacter(bool before)
{
    // TakeCharacter widens an empty selection over one character, which the empty replacement then
    // removes: in "abc" with the caret at 2, Backspace selects 1 to 2 and leaves "ac" with the
    // caret at 1. A read-only edit skips that step, so its selection stays put, and goes on to
    // ReplaceSelection for the beep.
    if (!rules_.readOnly && !selection_.TakeCharacter(before, Text().size()))
        return;
    ReplaceSelection("");
}

void TCustomEdit::MoveCaret(std::size_t position, bool extend)
{
    Select(extend ? selection_.Anchor() : position, position);
}

void TCustomEdit::Select(std::size_t anchor, std::size_t caret)
{
    const auto before = selection_.Shown();
    const std::size_t firstBefore = firstVisible_;
    selection_.Select(anchor, caret, Text().size());
    ScrollToCaret();
    // A caret that moves with nothing selected and no scrolling changes no pixel of the text, so
    // only the system caret is moved.
    if (firstVisible_ != firstBefore || selection_.Shown() != before)
        Invalidate();
    PlaceCaret();
}

void TCustomEdit::TextChanged()
{
    std::string converted = ConvertCase(Text(), rules_.charCase);
    // Returning before caretAfterEdit_ is taken leaves it for the nested call, which does the rest
    // of the work with the converted text.
    if (converted != Text()) {
        // Set through the base class: this call runs again with the converted text.
        TControl::SetCaption(converted);
        return;
    }
    // Taken once: a text that OnChange sets in turn is the program's.
    const std::optional<std::size_t> edited = std::exchange(caretAfterEdit_, std::nullopt);
    const std::size_t caret = edited.value_or(0);
    selection_.Select(caret, caret, Text().size());
    // The program's text is shown from its start; after the user's edit the scroll position is
    // kept, so that the view does not jump while typing.
    if (!edited)
        firstVisible_ = 0;
    ScrollToCaret();
    TWinControl::TextChanged();
    PlaceCaret();
    // Comes last, so that OnChange sees the selection, scroll and caret already settled and may
    // set another text itself.
    Change();
}

void TCustomEdit::BoundsChanged()
{
    TWinControl::BoundsChanged();
    ScrollToCaret();
    PlaceCaret();
}

void TCustomEdit::FontChanged()
{
    TWinControl::FontChanged();
    if (hasFocus_ && HandleAllocated()) {
        // A caret's height is fixed when it is created, so a new font needs a new caret, and that
        // one starts hidden.
        win::CreateCaret(ExistingHandle(), win::HBITMAP{}, 1, LineHeight());
        win::ShowCaret(ExistingHandle());
    }
    ScrollToCaret();
    PlaceCaret();
}

int TCustomEdit::WidthOf(std::size_t from, std::size_t to)
{
    if (to <= from)
        return 0;
    TCanvas& canvas = Canvas();
    return canvas.TextWidth(std::string_view(Text()).substr(from, to - from));
}

int TCustomEdit::LineHeight()
{
    TCanvas& canvas = Canvas();
    // The metrics describe whatever font the device context holds, so the edit's font must be
    // selected first.
    canvas.SelectFont();
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(canvas.Handle(), &metrics);
    return metrics.tmHeight;
}

int TCustomEdit::TextTop()
{
    win::RECT area = TextRect();
    // Centres the line; one taller than the field starts at its top instead of above it. Twenty
    // pixels from top 2 with a line of 13 give 5.
    return area.top + std::max(0, (area.bottom - area.top - LineHeight()) / 2);
}

std::size_t TCustomEdit::IndexAt(int x)
{
    const int offset = x - TextRect().left;
    // Left of the text, the caret goes to the character before the first shown, so that
    // dragging there scrolls back.
    if (offset < 0)
        return firstVisible_ > 0 ? firstVisible_ - 1 : 0;
    int previous = 0;
    // Widens the run from the first shown character until it reaches the point, then takes the
    // nearer boundary. With boundaries at 8 and 16, offset 11 gives the one at 8 and offset 12,
    // the middle, the one at 16. A point past the last character gives the text's end.
    for (std::size_t index = firstVisible_ + 1; index <= Text().size(); ++index) {
        int width = WidthOf(firstVisible_, index);
        if (width >= offset)
            return offset - previous < width - offset ? index - 1 : index;
        previous = width;
    }
    return Text().size();
}

void TCustomEdit::ScrollToCaret()
{
    win::RECT area = TextRect();
    const int visible = area.right - area.left;
    const std::size_t size = Text().size();
    const std::size_t caret = selection_.Caret();
    // Brings the view back when the caret is left of it or the text has become shorter than the
    // scroll position.
    firstVisible_ = std::min({firstVisible_, caret, size});
    // An equal width still scrolls, which leaves a pixel for the caret. With 100 visible pixels,
    // 15 characters of 10 each and the caret at the end, the view starts at 6, with 90 pixels
    // before the caret.
    while (firstVisible_ < caret && WidthOf(firstVisible_, caret) >= visible)
        ++firstVisible_;
    // Scrolls back while the whole rest of the text would still fit, as after deleting at the end.
    while (firstVisible_ > 0 && WidthOf(firstVisible_ - 1, size) < visible)
        --firstVisible_;
}

void TCustomEdit::PlaceCaret()
{
    // The system caret is shared by the thread's windows, so moving it without the focus could
    // move another control's.
    if (!hasFocus_ || !HandleAllocated())
        return;
    win::SetCaretPos(TextRect().left + WidthOf(firstVisible_, selection_.Caret()), TextTop());
}

void TCustomEdit::DoEnter()
{
    // Set before the selection is made, since PlaceCaret does nothing without it.
    hasFocus_ = true;
    win::CreateCaret(Handle(), win::HBITMAP{}, 1, LineHeight());
    // A click places the caret itself.
    if (autoSelect_ && !dragging_)
        SelectAll();
    PlaceCaret();
    win::ShowCaret(Handle());
    Invalidate();
}

void TCustomEdit::DoExit()
{
    hasFocus_ = false;
    EndDrag();
    win::DestroyCaret();
    // The selection is painted only with the focus, so its highlight has to go.
    Invalidate();
}

bool TCustomEdit::KeyDown(win::UINT virtualKey, unsigned shift)
{
    const bool extend = (shift & ssShift) != 0;
    // Left or Right alone ends a selection at that side.
    const bool collapse = !extend && !selection_.Empty();
    const std::size_t caret = selection_.Caret();
    switch (virtualKey) {
    case win::VK_LEFT:
        if (collapse)
            MoveCaret(selection_.Start(), false);
        else
            MoveCaret(caret > 0 ? caret - 1 : 0, extend);
        return true;
    case win::VK_RIGHT:
        // Select cuts caret + 1 to the text's size, so Right needs no check at the end. Left needs
        // its own at 0, where the unsigned subtraction would wrap and send the caret to the end.
        MoveCaret(collapse ? selection_.End() : caret + 1, extend);
        return true;
    case win::VK_HOME:
        MoveCaret(0, extend);
        return true;
    case win::VK_END:
        MoveCaret(Text().size(), extend);
        return true;
    case win::VK_DELETE:
        DeleteCharacter(false);
        return true;
    default:
        return false;
    }
}

void TCustomEdit::KeyPress(char character)
{
    // Backspace comes as its character; other control characters (Enter, Esc, Ctrl with
    // a letter) type nothing.
    auto code = static_cast<unsigned char>(character);
    // The code is tested unsigned because char may be signed: 0xE9 would then be negative and fail
    // the test against 0x20.
    if (character == '\b')
        DeleteCharacter(true);
    else if (code >= 0x20 && code != 0x7F)
        ReplaceSelection(std::string_view(&character, 1));
}

void TCustomEdit::MouseDown(TMouseButton button, unsigned shift, int x, int)
{
    if (button != TMouseButton::mbLeft)
        return;
    // Must precede SetFocus, because DoEnter reads it to decide whether to select everything.
    dragging_ = true;
    if (!hasFocus_ && CanFocus())
        SetFocus();
    // With the capture, moves and the release still arrive once the pointer leaves the edit.
    win::SetCapture(Handle());
    MoveCaret(IndexAt(x), (shift & ssShift) != 0);
}

void TCustomEdit::MouseMove(unsigned, int x, int)
{
    if (dragging_)
        MoveCaret(IndexAt(x), true);
}

void TCustomEdit::MouseUp(TMouseButton button, unsigned, int, int)
{
    if (button == TMouseButton::mbLeft)
        EndDrag();
}

void TCustomEdit::DblClick(TMouseButton button, unsigned, int x, int)
{
    if (button != TMouseButton::mbLeft)
        return;
    const auto [start, end] = WordAround(Text(), IndexAt(x));
    Select(start, end);
}

void TCustomEdit::EndDrag()
{
    if (!dragging_)
        return;
    // Cleared before the capture is released, so that messages sent by the release find no drag.
    // The capture is given back only if this window still holds it.
    dragging_ = false;
    if (HandleAllocated() && win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
}

bool TCustomEdit::EraseBackground(win::HDC)
{
    // Claims the background as erased; Paint fills the field itself, which avoids a flash between
    // the two.
    return true;
}

void TCustomEdit::Paint(TCanvas& canvas)
{
    win::RECT field = ClientRect();
    DrawSunkenField(canvas.Handle(), field);
    FillColor(canvas.Handle(), field, Color());
    PaintText(canvas);
}

void TCustomEdit::PaintText(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT clip = TextRect();
    // Lets characters cut off at the edges run into the margins but not over the border.
    win::InflateRect(&clip, TextMargin, 0);
    const int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const std::size_t end = Text().size();
    if (hasFocus_ && !selection_.Empty()) {
        // Both ends are held at the first shown character: with the view at 3, a selection from 2
        // to 5 paints 3 to 5, and one from 0 to 2 becomes an empty run that PaintRun skips.
        const std::size_t selectedFrom = std::max(selection_.Start(), firstVisible_);
        const std::size_t selectedTo = std::max(selection_.End(), firstVisible_);
        PaintRun(canvas, firstVisible_, selectedFrom, false);
        PaintRun(canvas, selectedFrom, selectedTo, true);
        PaintRun(canvas, selectedTo, end, false);
    } else {
        PaintRun(canvas, firstVisible_, end, false);
    }
    win::RestoreDC(dc, saved);
}

void TCustomEdit::PaintRun(TCanvas& canvas, std::size_t from, std::size_t to, bool selected)
{
    if (from >= to)
        return;
    win::HDC dc = canvas.Handle();
    const win::RECT area = TextRect();
    // Each run is measured from the first shown character, as the caret is, so its edges fall
    // where PlaceCaret puts the caret.
    const int left = area.left + WidthOf(firstVisible_, from);
    if (left >= area.right + TextMargin)
        return;
    const int right = area.left + WidthOf(firstVisible_, to);
    const int top = TextTop();
    win::ColorValue color = Enabled() ? Font().Color() : win::SystemColorValue(win::COLOR_GRAYTEXT);
    if (selected) {
        FillColor(dc, win::RECT{left, top, right, top + LineHeight()}, win::SystemColorValue(win::COLOR_HIGHLIGHT));
        color = win::SystemColorValue(win::COLOR_HIGHLIGHTTEXT);
    }
    win::SetTextColor(dc, win::ResolveColor(color));
    std::string_view run = std::string_view(Text()).substr(from, to - from);
    win::TextOut(dc, left, top, run.data(), static_cast<int>(run.size()));
}

} // namespace velmora
