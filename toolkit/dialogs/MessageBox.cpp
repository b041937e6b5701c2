// The box form and the MessageBox function. The box's measures come from its font's
// dialog base units (a quarter of the average character width, an eighth of the line
// height), as a Windows dialog's do: buttons of 40 x 14 units at the least.
#include "toolkit/dialogs/MessageBox.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/StaticText.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmora {
namespace {

// The button sets of MessageBox's MB_TYPEMASK bits.
struct ButtonSet {
    // Compared as a whole value under MB_TYPEMASK, not bit by bit: 3 means Yes, No and Cancel, not
    // a mix of types 1 and 2.
    win::UINT type;
    std::vector<BoxButton> buttons;
    // An index into buttons. It is empty where no button can stand for giving up, and then Esc and
    // Close have no effect; in the OK set it is 0, so they choose OK.
    std::optional<std::size_t> cancel;
};

// Built on the first call and kept for the whole program, so references to a set stay valid. The
// captions are views of string literals, and copies of the buttons may therefore outlive any one
// box.
const std::vector<ButtonSet>& ButtonSets()
{
    static const std::vector<ButtonSet> sets{
        {win::MB_OK, {{"OK", win::IDOK}}, 0},
        {win::MB_OKCANCEL, {{"OK", win::IDOK}, {"Cancel", win::IDCANCEL}}, 1},
        {win::MB_ABORTRETRYIGNORE,
         {{"&Abort", win::IDABORT}, {"&Retry", win::IDRETRY}, {"&Ignore", win::IDIGNORE}},
         std::nullopt},
        {win::MB_YESNOCANCEL, {{"&Yes", win::IDYES}, {"&No", win::IDNO}, {"Cancel", win::IDCANCEL}}, 2},
        {win::MB_YESNO, {{"&Yes", win::IDYES}, {"&No", win::IDNO}}, std::nullopt},
        {win::MB_RETRYCANCEL, {{"&Retry", win::IDRETRY}, {"Cancel", win::IDCANCEL}}, 1},
    };
    return sets;
}

const ButtonSet& ButtonSetOf(win::UINT type)
{
    for (const ButtonSet& set : ButtonSets())
        if (set.type == (type & win::MB_TYPEMASK))
            return set;
    // An unknown type value gets the first set, so the OK set must stay at the front.
    return ButtonSets().front();
}

// A box's measures in pixels, from the dialog base units of its font.
struct BoxMetrics {
    int margin;      // around the content
    int iconGap;     // between the icon and the text
    int buttonGap;   // between two buttons, and above the row
    int buttonWidth; // the least
    int buttonHeight;
    int captionPadding; // a caption's room inside a button
};

BoxMetrics MetricsOf(win::HDC dc)
{
    static constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    win::SIZE extent{};
    win::GetTextExtentPoint(dc, Alphabet.data(), static_cast<int>(Alphabet.size()), &extent);
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(dc, &metrics);
    // The 52 letters divided by 26 give twice the average width; adding one before halving rounds
    // to the nearest pixel. An extent of 338 gives 13, then 14 / 2 = 7. The lower limit of 1 keeps
    // the measures from collapsing to zero.
    int baseX = std::max(1, (extent.cx / 26 + 1) / 2);
    int baseY = std::max(1, metrics.tmHeight);
    // With base units of 6 and 16, the margin is 12 pixels, the button gap 9 and the least button
    // 60 x 28.
    return {
        .margin = MulDiv(8, baseX, 4),
        .iconGap = MulDiv(8, baseX, 4),
        .buttonGap = MulDiv(6, baseX, 4),
        .buttonWidth = MulDiv(40, baseX, 4),
        .buttonHeight = MulDiv(14, baseY, 8),
        .captionPadding = MulDiv(8, baseX, 4),
    };
}

// The widest a box's lines may be: five eighths of the screen, less the box's edges.
int MaxBoxWidth()
{
    // Multiplying first keeps the integer division exact for longer: a screen 640 wide allows 400.
    return win::GetSystemMetrics(win::SM_CXSCREEN) * 5 / 8;
}

} // namespace

TMessageForm::TMessageForm(TComponent* owner, const BoxDesign& design) : TForm(owner), design_(design)
{
    // These three checks repair the copied design, so that later code can index buttons_ with
    // defaultButton and cancelButton unchecked.
    if (design_.buttons.empty())
        design_.buttons.push_back({"OK", mrOk});
    // A caller can ask for the third button of a two-button box: index 2 is not below 2, so the
    // first becomes the default.
    if (design_.defaultButton >= design_.buttons.size())
        design_.defaultButton = 0;
    if (design_.cancelButton && *design_.cancelButton >= design_.buttons.size())
        design_.cancelButton.reset();
    SetFont(TFont("MS Sans Serif", -11));
    SetCaption(design_.caption);
    SetHelpContext(design_.helpContext);
    message_ = new TStaticText(this);
    message_->SetParent(this);
    message_->SetCaption(design_.text);
    message_->SetCentered(design_.icon == TBoxIcon::biNone);
    MakeButtons();
}

const ComponentClass& TMessageForm::StaticClass()
{
    static const ComponentClass boxClass{"TMessageForm", nullptr};
    return boxClass;
}

const ComponentClass& TMessageForm::Class() const
{
    return StaticClass();
}

void TMessageForm::MakeButtons()
{
    // Buttons are added in design order, so an index into design_.buttons is also valid for
    // buttons_ and gives the tab order.
    for (std::size_t index = 0; index < design_.buttons.size(); ++index) {
        const BoxButton& design = design_.buttons[index];
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetCaption(design.caption);
        button->SetTabStop(true);
        button->SetTabOrder(static_cast<int>(index));
        button->SetModalResult(design.result);
        // A button without a result does not end the modal run; its click asks for help instead.
        // The context is captured by value, so the handler does not reach back into the form.
        if (design.result == mrNone) {
            int context = design_.helpContext;
            button->OnClick = [context] {
                if (Application)
                    Application->HelpContext(context);
            };
        }
        button->SetDefault(index == design_.defaultButton);
        // An empty cancelButton compares unequal to every index, so no button is then marked as
        // cancel.
        button->SetCancel(design_.cancelButton == index);
        buttons_.push_back(button);
    }
}

void TMessageForm::CreateParams(TCreateParams& params)
{
    TForm::CreateParams(params);
    // The parent is replaced only after the base class has filled the parameters, and only while
    // the owner's handle still names a window; otherwise the base's choice stands.
    if (design_.owner != win::HWND{} && win::IsWindow(design_.owner))
        params.WndParent = design_.owner;
}

int TMessageForm::CaptionBarWidth()
{
    TCanvas& canvas = Canvas();
    TFont captionFont("MS Sans Serif", -11, true);
    win::HFONT previous = win::SelectObject(canvas.Handle(), captionFont.Handle());
    int width = CaptionExtent(canvas.Handle(), Caption()).cx;
    // Puts the old font back before captionFont goes out of scope, so the canvas is not left using
    // a local font.
    win::SelectObject(canvas.Handle(), previous);
    // Room for the system menu box on the left and as much again on the right.
    return width + 2 * win::GetSystemMetrics(win::SM_CXSIZE) + 8;
}

void TMessageForm::Arrange()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    // The font must be selected before MetricsOf and CaptionExtent measure on this handle, or the
    // sizes would belong to another font.
    canvas.SelectFont();
    const BoxMetrics metrics = MetricsOf(canvas.Handle());
    const bool hasIcon = design_.icon != TBoxIcon::biNone;
    int textLeft = metrics.margin + (hasIcon ? BoxIconSize + metrics.iconGap : 0);
    // The text may use what the icon and margins leave. With a limit of 400, margins and gap of 12
    // and an icon of 32, textLeft is 56 and lines may be 332 wide.
    win::SIZE text = message_->TextExtent(MaxBoxWidth() - textLeft - metrics.margin);
    int contentHeight = std::max(text.cy, hasIcon ? BoxIconSize : 0);

    int buttonWidth = metrics.buttonWidth;
    // All buttons share the width of the widest caption, but never less than the minimum.
    for (const BoxButton& button : design_.buttons)
        buttonWidth = std::max(buttonWidth, CaptionExtent(canvas.Handle(), button.caption).cx + metrics.captionPadding);
    auto count = static_cast<int>(buttons_.size());
    // There is one gap fewer than buttons: three of 60 with gaps of 9 take 198.
    int rowWidth = count * buttonWidth + (count - 1) * metrics.buttonGap;

    int clientWidth = std::max({textLeft + text.cx + metrics.margin, rowWidth + 2 * metrics.margin, CaptionBarWidth()});
    // Once the row or the title has made the box wider than its text, text without an icon is
    // moved to the middle.
    if (!hasIcon)
        textLeft = (clientWidth - text.cx) / 2;
    // The icon and the text are each centred on the taller of the two.
    iconAt_ = {metrics.margin, metrics.margin + (contentHeight - BoxIconSize) / 2};
    message_->SetBounds(textLeft, metrics.margin + (contentHeight - text.cy) / 2, text.cx, text.cy);

    int buttonsTop = metrics.margin + contentHeight + metrics.margin + metrics.buttonGap / 2;
    int left = (clientWidth - rowWidth) / 2;
    for (TButton* button : buttons_) {
        button->SetBounds(left, buttonsTop, buttonWidth, metrics.buttonHeight);
        left += buttonWidth + metrics.buttonGap;
    }
    SetClientSize(clientWidth, buttonsTop + metrics.buttonHeight + metrics.margin);
}

bool TMessageForm::Prepare()
{
    try {
        HandleNeeded();
    } catch (const std::runtime_error&) {
        // Only a runtime_error counts as having no window; other exceptions pass on to the caller.
        return false;
    }
    return true;
}

int TMessageForm::Execute()
{
    // Arrange measures on the form's canvas, so the window is made first even if Prepare was not
    // called.
    HandleNeeded();
    Arrange();
    SetActiveControl(buttons_[design_.defaultButton]);
    int result = ShowModal();
    // When the application is ending, the result of ShowModal is dropped. A Yes/No box has no
    // cancel button and so answers its default one.
    if (Application && Application->Terminated())
        return buttons_[design_.cancelButton.value_or(design_.defaultButton)]->ModalResult();
    return result;
}

void TMessageForm::Paint(TCanvas& canvas)
{
    DrawBoxIcon(canvas.Handle(), iconAt_.x, iconAt_.y, design_.icon);
}

void TMessageForm::WndProc(TMessage& message)
{
    // The Close command is Esc: it chooses the cancel button, and without one nothing.
    if (message.Msg == win::WM_CLOSE) {
        if (design_.cancelButton)
            buttons_[*design_.cancelButton]->Click();
        // Close messages never reach TForm, so the box ends only through a button's result.
        return;
    }
    TForm::WndProc(message);
}

} // namespace velmora

namespace win {

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    using namespace velmora;
    if (!Application)
        return 0;
    const ButtonSet& set = ButtonSetOf(type);
    // The type is split by masks. For 0x0124, 4 picks Yes and No, 0x20 the question icon, and
    // 0x0100 >> 8 makes button 1, the second, the default.
    BoxDesign design{
        .text = std::string(text),
        .caption = std::string(caption),
        .icon = BoxIconOfType(type),
        .buttons = set.buttons,
        .defaultButton = static_cast<std::size_t>((type & MB_DEFMASK) >> 8),
        .cancelButton = set.cancel,
        .helpContext = 0,
        .owner = owner,
    };
    TMessageForm box(nullptr, design);
    if (!box.Prepare())
        return 0;
    // The sound waits until the window exists, so a box that cannot be made stays silent, and it
    // precedes Execute, which returns only after the answer.
    MessageBeep(BeepOfIcon(design.icon));
    return box.Execute();
}

} // namespace win
