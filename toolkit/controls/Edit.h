// Edit boxes: one line of text in a sunken field, with a caret, typing and the editing
// keys, selection by keyboard and mouse, a length limit for typing, a read-only mode and
// a case mode that turns every letter typed or assigned into one case. The window text
// is the edit's text. TCustomEdit is the edit itself; TEdit publishes it under its name,
// and the spin edit builds on it.
#pragma once

#include "toolkit/controls/EditText.h"
#include "toolkit/core/WinControl.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class TCustomEdit : public TWinControl {
public:
    static constexpr int DefaultMaxLength = TEditRules::DefaultMaxLength;

    explicit TCustomEdit(TComponent* owner);

    const PropertyList& PublishedProperties() const override;

    // Sets the text as the program gives it: in a one-case edit the letters are turned
    // first. The caret goes to the start, nothing selected; OnChange runs if the text
    // changed. (SetText and SetCaption through the base class, and WM_SETTEXT, come to
    // the same.)
    void SetText(std::string_view text);

    // The most characters typing may make; 0 for no limit. Text the program sets is
    // not cut.
    int MaxLength() const { return rules_.maxLength; }
    void SetMaxLength(int length);
    TEditCharCase CharCase() const { return rules_.charCase; }
    // Turns the letters of the present text too.
    void SetCharCase(TEditCharCase charCase);
    bool ReadOnly() const { return rules_.readOnly; }
    void SetReadOnly(bool readOnly);
    // Whether the whole text is selected when the edit gets the focus.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }

    // The selection, in characters from the start; SelStart is also the caret when
    // nothing is selected.
    int SelStart() const { return static_cast<int>(selection_.Start()); }
    int SelLength() const { return static_cast<int>(selection_.End() - selection_.Start()); }
    std::string SelText() const;
    // Puts the caret there with nothing selected.
    void SetSelStart(int start);
    // Selects that many characters from SelStart.
    void SetSelLength(int length);
    void SelectAll();
    // Where the caret is: the end of the selection that moves.
    int CaretPosition() const { return static_cast<int>(selection_.Caret()); }

    TNotifyEvent OnChange;

    // The text is no caption: an "&" in it makes no Alt+letter of the edit's.
    bool DialogChar(char) override { return false; }
    // The characters and Left, Right, Home, End, Delete and Backspace; Tab, Enter, Esc,
    // Up and Down are left to the form.
    bool WantsKey(win::UINT virtualKey) const override;
    void WndProc(TMessage& message) override;

protected:
    // The sunken field takes two lines on each side; the text keeps a margin from its
    // inner edge on the left and on the right.
    static constexpr int FieldBorder = 2;
    static constexpr int TextMargin = 2;

    // Runs OnChange; an exception from it goes to the caller.
    virtual void Change();
    // Where the text shows, in client coordinates: the field's inside less a margin.
    virtual win::RECT TextRect() const;

    // Replaces the selection as typing does: refused with a beep when read-only, cut to
    // what MaxLength leaves room for (with a beep when something was cut). True when the
    // text changed.
    bool ReplaceSelection(std::string_view inserted);
    // Moves the caret; with `extend` the other end of the selection stays.
    void MoveCaret(std::size_t position, bool extend);
    bool HasFocus() const { return hasFocus_; }

    bool EraseBackground(win::HDC dc) override;
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void KeyPress(char character) override;
    void DoEnter() override;
    void DoExit() override;
    void TextChanged() override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    void Select(std::size_t anchor, std::size_t caret);
    // Backspace and Delete: the selection, or the character before (after) the caret.
    void DeleteCharacter(bool before);
    void EndDrag();

    // Measuring in the edit's font.
    int WidthOf(std::size_t from, std::size_t to);
    int LineHeight();
    int TextTop();
    // The character boundary nearest to x (client coordinates).
    std::size_t IndexAt(int x);
    // Scrolls so that the caret shows, using the room after the text's end if any.
    void ScrollToCaret();
    void PlaceCaret();
    void PaintText(TCanvas& canvas);
    void PaintRun(TCanvas& canvas, std::size_t from, std::size_t to, bool selected);

    TEditRules rules_;
    bool autoSelect_ = true;
    TEditSelection selection_;
    std::size_t firstVisible_ = 0; // the first character shown at the left
    bool hasFocus_ = false;
    bool dragging_ = false;
    // Where an edit of the user's leaves the caret; a text the program sets has none.
    std::optional<std::size_t> caretAfterEdit_;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}

    const ComponentClass& Class() const override { return StaticClass(); }
    static const ComponentClass& StaticClass();
};

} // namespace velmora
