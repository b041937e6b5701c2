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

constexpr std::array EditingKeys{win::VK_LEFT, win::VK_RIGHT, win::VK_HOME, win::VK_END, win::VK_DELETE, win::VK_BACK};

bool IsCharacterKey(win::UINT key)
{
    return key == win::VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= win::VK_NUMPAD0 && key <= win::VK_DIVIDE) || (key >= win::VK_OEM_1 && key <= win::VK_OEM_3) ||
           (key >= win::VK_OEM_4 && key <= win::VK_OEM_7);
}

// Windows-1252 letters whose two cases are not 0x20 apart, as (upper, lower).
constexpr std::array<std::pair<unsigned char, unsigned char>, 4> IrregularLetters{{
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8E, 0x9E},
    {0x9F, 0xFF},
}};

char ToLower(char character)
{
    auto code = static_cast<unsigned char>(character);
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return static_cast<char>(code + 0x20);
    for (auto [upper, lower] : IrregularLetters)
        if (code == upper)
            return static_cast<char>(lower);
    return character;
}

char ToUpper(char character)
{
    auto code = static_cast<unsigned char>(character);
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7))
        return static_cast<char>(code - 0x20);
    for (auto [upper, lower] : IrregularLetters)
        if (code == lower)
            return static_cast<char>(upper);
    return character;
}

using Range = std::pair<std::size_t, std::size_t>;

// A selection as its painting sees it: every empty one looks the same.
Range Shown(std::size_t anchor, std::size_t caret)
{
    if (anchor == caret)
        return {0, 0};
    return {std::min(anchor, caret), std::max(anchor, caret)};
}

} // namespace

std::string ConvertCase(std::string_view text, TEditCharCase charCase)
{
    std::string converted(text);
    if (charCase == TEditCharCase::ecLowerCase)
        std::transform(converted.begin(), converted.end(), converted.begin(), ToLower);
    else if (charCase == TEditCharCase::ecUpperCase)
        std::transform(converted.begin(), converted.end(), converted.begin(), ToUpper);
    return converted;
}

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
    TControl::SetText(ConvertCase(text, charCase_));
}

void TCustomEdit::SetMaxLength(int length)
{
    length = std::max(length, 0);
    if (maxLength_ == length)
        return;
    maxLength_ = length;
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    if (charCase_ == charCase)
        return;
    charCase_ = charCase;
    SetText(Text());
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
}

std::string TCustomEdit::SelText() const
{
    return Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TCustomEdit::SetSelStart(int start)
{
    auto position = static_cast<std::size_t>(std::max(start, 0));
    Select(position, position);
}

void TCustomEdit::SetSelLength(int length)
{
    std::size_t start = SelectionStart();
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
        if (static_cast<win::HWND>(message.WParam) == ExistingHandle() &&
            win::LOWORD(static_cast<win::DWORD>(message.LParam)) == win::HTCLIENT) {
            win::SetCursor(win::LoadCursor(win::HINSTANCE{}, win::IDC_IBEAM));
            message.Result = win::TRUE;
            return;
        }
        break;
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
    win::InflateRect(&area, -(FieldBorder + TextMargin), -FieldBorder);
    return area;
}

bool TCustomEdit::ReplaceSelection(std::string_view inserted)
{
    if (readOnly_) {
        win::MessageBeep(0);
        return false;
    }
    const std::string& text = Text();
    const std::size_t from = SelectionStart();
    const std::size_t to = SelectionEnd();
    std::string converted = ConvertCase(inserted, charCase_);
    const std::size_t kept = text.size() - (to - from);
    const auto limit = static_cast<std::size_t>(maxLength_);
    if (maxLength_ > 0 && kept + converted.size() > limit) {
        win::MessageBeep(0);
        converted.resize(limit > kept ? limit - kept : 0);
        if (converted.empty() && !inserted.empty())
            return false;
    }
    std::string edited = text.substr(0, from) + converted + text.substr(to);
    const std::size_t caret = from + converted.size();
    if (edited == text) {
        Select(caret, caret);
        return false;
    }
    // TextChanged takes the caret from here.
    caretAfterEdit_ = caret;
    TControl::SetText(edited);
    return true;
}

void TCustomEdit::DeleteBackward()
{
    // With nothing selected, the character before the caret goes.
    if (anchor_ == caret_ && !readOnly_) {
        if (caret_ == 0)
            return;
        anchor_ = caret_ - 1;
    }
    ReplaceSelection("");
}

void TCustomEdit::DeleteForward()
{
    if (anchor_ == caret_ && !readOnly_) {
        if (caret_ == Text().size())
            return;
        anchor_ = caret_ + 1;
    }
    ReplaceSelection("");
}

void TCustomEdit::MoveCaret(std::size_t position, bool extend)
{
    Select(extend ? anchor_ : position, position);
}

void TCustomEdit::Select(std::size_t anchor, std::size_t caret)
{
    const std::size_t size = Text().size();
    const Range before = Shown(anchor_, caret_);
    const std::size_t firstBefore = firstVisible_;
    anchor_ = std::min(anchor, size);
    caret_ = std::min(caret, size);
    ScrollToCaret();
    if (firstVisible_ != firstBefore || Shown(anchor_, caret_) != before)
        Invalidate();
    PlaceCaret();
}

void TCustomEdit::TextChanged()
{
    std::string converted = ConvertCase(Text(), charCase_);
    if (converted != Text()) {
        // Set through the base class: this call runs again with the converted text.
        TControl::SetCaption(converted);
        return;
    }
    // Taken once: a text that OnChange sets in turn is the program's.
    const std::optional<std::size_t> edited = std::exchange(caretAfterEdit_, std::nullopt);
    anchor_ = caret_ = std::min(edited.value_or(0), Text().size());
    if (!edited)
        firstVisible_ = 0;
    ScrollToCaret();
    TWinControl::TextChanged();
    PlaceCaret();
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
    canvas.SelectFont();
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(canvas.Handle(), &metrics);
    return metrics.tmHeight;
}

int TCustomEdit::TextTop()
{
    win::RECT area = TextRect();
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
    firstVisible_ = std::min({firstVisible_, caret_, size});
    while (firstVisible_ < caret_ && WidthOf(firstVisible_, caret_) >= visible)
        ++firstVisible_;
    while (firstVisible_ > 0 && WidthOf(firstVisible_ - 1, size) < visible)
        --firstVisible_;
}

void TCustomEdit::PlaceCaret()
{
    if (!hasFocus_ || !HandleAllocated())
        return;
    win::SetCaretPos(TextRect().left + WidthOf(firstVisible_, caret_), TextTop());
}

void TCustomEdit::DoEnter()
{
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
    Invalidate();
}

bool TCustomEdit::KeyDown(win::UINT virtualKey, unsigned shift)
{
    const bool extend = (shift & ssShift) != 0;
    // Left or Right alone ends a selection at that side.
    const bool collapse = !extend && anchor_ != caret_;
    switch (virtualKey) {
    case win::VK_LEFT:
        if (collapse)
            MoveCaret(SelectionStart(), false);
        else
            MoveCaret(caret_ > 0 ? caret_ - 1 : 0, extend);
        return true;
    case win::VK_RIGHT:
        MoveCaret(collapse ? SelectionEnd() : caret_ + 1, extend);
        return true;
    case win::VK_HOME:
        MoveCaret(0, extend);
        return true;
    case win::VK_END:
        MoveCaret(Text().size(), extend);
        return true;
    case win::VK_DELETE:
        DeleteForward();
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
    if (character == '\b')
        DeleteBackward();
    else if (code >= 0x20 && code != 0x7F)
        ReplaceSelection(std::string_view(&character, 1));
}

void TCustomEdit::MouseDown(TMouseButton button, unsigned shift, int x, int)
{
    if (button != TMouseButton::mbLeft)
        return;
    dragging_ = true;
    if (!hasFocus_ && CanFocus())
        SetFocus();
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
    // The word under the pointer: the run of characters between blanks.
    const std::string& text = Text();
    std::size_t start = IndexAt(x);
    std::size_t end = start;
    while (start > 0 && text[start - 1] != ' ')
        --start;
    while (end < text.size() && text[end] != ' ')
        ++end;
    Select(start, end);
}

void TCustomEdit::EndDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (HandleAllocated() && win::GetCapture() == ExistingHandle())
        win::ReleaseCapture();
}

bool TCustomEdit::EraseBackground(win::HDC)
{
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
    win::InflateRect(&clip, TextMargin, 0);
    const int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const std::size_t end = Text().size();
    if (hasFocus_ && anchor_ != caret_) {
        const std::size_t selectedFrom = std::max(SelectionStart(), firstVisible_);
        const std::size_t selectedTo = std::max(SelectionEnd(), firstVisible_);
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
