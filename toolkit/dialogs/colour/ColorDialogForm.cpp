// The colour dialog's form: its parts, where they stand, and how a change in one
// reaches the others. Measures are pixels at MS Sans Serif 8 pt; the basic part is the
// left 222 pixels, the custom part the 220 to the right of it.
#include "toolkit/dialogs/colour/ColorDialogForm.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/dialogs/colour/ColorDialogCells.h"
#include "toolkit/dialogs/colour/ColorDialogLuminosity.h"
#include "toolkit/dialogs/colour/ColorDialogSample.h"
#include "toolkit/dialogs/colour/ColorDialogSpectrum.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velmora {
namespace {

// Builds the dialog's controls and keeps them all showing one current colour. A user's change
// arrives through a control's event, goes into color_ or hls_, from which the other is derived,
// and ends in ShowCurrent, which writes the result to the controls. Those writes can run the same
// events again, so updating_ is set around them and the handlers return at once. The constructor
// creates both parts, with the custom one hidden, before it shows the first colour; Execute then
// sizes the window and runs it modally.
constexpr int BasicPartWidth = 222;
constexpr int FullWidth = 442;
constexpr int DialogClientHeight = 278;

constexpr int FieldHeight = 20;
constexpr int FieldWidth = 30;

struct FieldDesign {
    std::string_view name;
    std::string_view label;
    int labelLeft;
    int fieldLeft;
    int top;
    int maximum;
};

// The rows must stand in the order of TColorField, because indexes into this table are cast to
// that enum and back. FieldChanged limits typed numbers to `maximum`.
constexpr std::array<FieldDesign, ColorFieldCount> FieldDesigns{{
    {"Hue", "Hu&e:", 300, 330, 164, HueMax},
    {"Sat", "&Sat:", 300, 330, 188, HlsMax},
    {"Lum", "&Lum:", 300, 330, 212, HlsMax},
    {"Red", "&Red:", 366, 404, 164, 255},
    {"Green", "&Green:", 366, 404, 188, 255},
    {"Blue", "Bl&ue:", 366, 404, 212, 255},
}};

// The number a field holds: its leading digits, none for a text without any.
std::optional<int> NumberIn(const std::string& text)
{
    std::size_t digits = 0;
    // isdigit is undefined for negative values, which a plain char can have, hence the cast.
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    // Six digits always fit an int, so stoi can't throw out_of_range. "12a" gives 12 and "1234567"
    // gives 123456.
    return std::stoi(text.substr(0, std::min<std::size_t>(digits, 6)));
}

// For hue, saturation and luminosity only: any other field would be answered with the luminosity.
// ShowCurrent asks IsHlsField before it picks this function or RgbPart.
int HlsPart(const HlsColor& hls, TColorField field)
{
    switch (field) {
    case TColorField::cfHue:
        return hls.hue;
    case TColorField::cfSat:
        return hls.sat;
    default:
        return hls.lum;
    }
}

// For red, green and blue only, with blue as the default case.
int RgbPart(win::COLORREF color, TColorField field)
{
    switch (field) {
    case TColorField::cfRed:
        return win::GetRValue(color);
    case TColorField::cfGreen:
        return win::GetGValue(color);
    default:
        return win::GetBValue(color);
    }
}

bool IsHlsField(TColorField field)
{
    return field == TColorField::cfHue || field == TColorField::cfSat || field == TColorField::cfLum;
}

} // namespace

// The list is built on the first call and shared afterwards. RGB(64, 0, 64) stands at both 38 and
// 46, so a search by colour finds cell 38.
const std::vector<win::COLORREF>& BasicColors()
{
    static const std::vector<win::COLORREF> colors{
        win::RGB(255, 128, 128), win::RGB(255, 255, 128), win::RGB(128, 255, 128), win::RGB(0, 255, 128),
        win::RGB(128, 255, 255), win::RGB(0, 128, 255),   win::RGB(255, 128, 192), win::RGB(255, 128, 255),
        win::RGB(255, 0, 0),     win::RGB(255, 255, 0),   win::RGB(128, 255, 0),   win::RGB(0, 255, 64),
        win::RGB(0, 255, 255),   win::RGB(0, 128, 192),   win::RGB(128, 128, 192), win::RGB(255, 0, 255),
        win::RGB(128, 64, 64),   win::RGB(255, 128, 64),  win::RGB(0, 255, 0),     win::RGB(0, 128, 128),
        win::RGB(0, 64, 128),    win::RGB(128, 128, 255), win::RGB(128, 0, 64),    win::RGB(255, 0, 128),
        win::RGB(128, 0, 0),     win::RGB(255, 128, 0),   win::RGB(0, 128, 0),     win::RGB(0, 128, 64),
        win::RGB(0, 0, 255),     win::RGB(0, 0, 160),     win::RGB(128, 0, 128),   win::RGB(128, 0, 255),
        win::RGB(64, 0, 0),      win::RGB(128, 64, 0),    win::RGB(0, 64, 0),      win::RGB(0, 64, 64),
        win::RGB(0, 0, 128),     win::RGB(0, 0, 64),      win::RGB(64, 0, 64),     win::RGB(64, 0, 128),
        win::RGB(0, 0, 0),       win::RGB(128, 128, 0),   win::RGB(128, 128, 64),  win::RGB(128, 128, 128),
        win::RGB(64, 128, 128),  win::RGB(192, 192, 192), win::RGB(64, 0, 64),     win::RGB(255, 255, 255),
    };
    return colors;
}

TColorDialogForm::TColorDialogForm(TComponent* owner, const ColorDialogSetup& setup) : TForm(owner), setup_(setup)
{
    // Must come before BuildBasicPart, which hands the list to the custom cells. A shorter list is
    // filled up with white, a longer one cut to 16.
    setup_.customColors.resize(CustomColorCells, win::RGB(255, 255, 255));
    SetFont(TFont("MS Sans Serif", -11));
    SetCaption("Color");
    BuildBasicPart();
    BuildCustomPart();
    // Only the red, green and blue bytes are kept, as color_ is compared with the cells' colours.
    color_ = setup_.color & 0x00FFFFFF;
    hls_ = RgbToHls(color_);
    // Keeps CellChosen from taking these first choices for the user's.
    updating_ = true;
    int basicIndex = basic_->IndexOf(color_);
    basic_->SetItemIndex(basicIndex);
    // The custom cells are searched only when no basic cell has the colour, so at most one box
    // starts with a mark. A match in custom cell 5 also makes 5 the next cell to be overwritten by
    // "Add to Custom Colors"; without a match it is cell 0.
    if (basicIndex < 0) {
        custom_->SetItemIndex(custom_->IndexOf(color_));
        customTarget_ = std::max(custom_->ItemIndex(), 0);
    }
    updating_ = false;
    ShowCurrent();
}

const ComponentClass& TColorDialogForm::StaticClass()
{
    static const ComponentClass dialogClass{"TColorDialogForm", nullptr};
    return dialogClass;
}

const ComponentClass& TColorDialogForm::Class() const
{
    return StaticClass();
}

void TColorDialogForm::CreateParams(TCreateParams& params)
{
    TForm::CreateParams(params);
    // A null or already destroyed owner is passed over, and the parent set by TForm::CreateParams
    // stands.
    if (setup_.owner != win::HWND{} && win::IsWindow(setup_.owner))
        params.WndParent = setup_.owner;
}

// With a null `target` OnClick stays unset, and the caller can give the label an action of its
// own, as BuildCustomPart does for "Color|Solid".
TLabel* TColorDialogForm::MakeLabel(std::string_view caption, int left, int top, TWinControl* target)
{
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetCaption(caption);
    label->SetBounds(left, top, 0, 0);
    label->Loaded();
    // Alt with the label's letter goes to the part it names.
    if (target)
        label->OnClick = [target] {
            if (target->CanFocus())
                target->SetFocus();
        };
    return label;
}

// `bounds` holds edges, not a size: {8, 212, 214, 235} makes a button 206 wide and 23 high.
TButton* TColorDialogForm::MakeButton(std::string_view caption, win::RECT bounds, int tabOrder)
{
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    button->SetTabStop(true);
    button->SetTabOrder(tabOrder);
    return button;
}

void TColorDialogForm::BuildBasicPart()
{
    basic_ = new TColorCells(this);
    basic_->SetName("BasicColors");
    basic_->SetParent(this);
    basic_->SetBounds(6, 22, 208, 120);
    basic_->SetColors(BasicColors());
    basic_->SetTabOrder(0);
    MakeLabel("&Basic Colors:", 8, 8, basic_);

    custom_ = new TColorCells(this);
    custom_->SetName("CustomColors");
    custom_->SetParent(this);
    custom_->SetBounds(6, 164, 208, 40);
    custom_->SetColors(setup_.customColors);
    custom_->SetTabOrder(1);
    MakeLabel("&Custom Colors:", 8, 150, custom_);

    define_ = MakeButton("&Define Custom Colors >>", {8, 212, 214, 235}, 2);
    // ShowCustomPart tests the same flag again, since Execute and other callers reach it without
    // this button.
    define_->SetEnabled(!setup_.preventFullOpen);
    define_->OnClick = [this] { ShowCustomPart(); };
    TButton* ok = MakeButton("OK", {8, 246, 72, 269}, 3);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel = MakeButton("Cancel", {80, 246, 144, 269}, 4);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);

    // Each box passes itself first and the other second, so that CellChosen knows which mark to
    // remove.
    basic_->OnChange = [this] { CellChosen(*basic_, *custom_); };
    custom_->OnChange = [this] { CellChosen(*custom_, *basic_); };
    // The cells choose before they run OnDblClick, so OK confirms the colour that was
    // double-clicked.
    basic_->OnDblClick = [ok] { ok->Click(); };
    custom_->OnDblClick = [ok] { ok->Click(); };
}

// Runs even if the custom part may never be opened, because ShowCurrent writes to these controls
// without testing for null. Whatever belongs to the part must be added to customPart_, the list by
// which it is hidden here and shown later.
void TColorDialogForm::BuildCustomPart()
{
    spectrum_ = new TColorSpectrum(this);
    spectrum_->SetName("Spectrum");
    spectrum_->SetParent(this);
    spectrum_->SetBounds(228, 8, 148, 148);
    spectrum_->OnChange = [this] {
        // The spectrum supplies hue and saturation; the luminosity is carried over from hls_. The
        // order in the braces is hue, luminosity, saturation.
        if (!updating_)
            SetHls({spectrum_->Hue(), hls_.lum, spectrum_->Sat()});
    };
    luminosity_ = new TLuminosityBar(this);
    luminosity_->SetName("Luminosity");
    luminosity_->SetParent(this);
    luminosity_->SetBounds(384, 4, 22, 156);
    luminosity_->OnChange = [this] {
        // ShowCurrent's SetLum also runs this event. Without the test, a colour just given as RGB
        // would be computed anew from its HLS form.
        if (!updating_)
            SetHls({hls_.hue, luminosity_->Lum(), hls_.sat});
    };
    sample_ = new TColorSample(this);
    sample_->SetName("ColorSolid");
    sample_->SetParent(this);
    sample_->SetBounds(228, 164, 64, 44);
    sample_->OnSolidClick = [this] { SetColor(sample_->SolidColor()); };
    TLabel* solid = MakeLabel("Color|Sol&id", 230, 212, nullptr);
    solid->OnClick = [this] { SetColor(sample_->SolidColor()); };
    customPart_ = {spectrum_, luminosity_, sample_, solid};

    for (std::size_t index = 0; index < ColorFieldCount; ++index) {
        const FieldDesign& design = FieldDesigns[index];
        auto* field = new TEdit(this);
        field->SetName(design.name);
        field->SetParent(this);
        field->SetBounds(design.fieldLeft, design.top, FieldWidth, FieldHeight);
        // Three digits still allow numbers up to 999, which is why FieldChanged has to limit them.
        field->SetMaxLength(3);
        field->SetTabStop(true);
        // The basic part uses tab orders 0 to 4, the fields take 5 to 10 and the add button 11.
        field->SetTabOrder(5 + static_cast<int>(index));
        // `index` is captured by value, as the loop variable is gone when the event runs.
        field->OnChange = [this, index] { FieldChanged(static_cast<TColorField>(index)); };
        fields_[index] = field;
        customPart_.push_back(field);
        customPart_.push_back(MakeLabel(design.label, design.labelLeft, design.top + 3, field));
    }
    TButton* add = MakeButton("&Add to Custom Colors", {228, 246, 434, 269}, 11);
    add->OnClick = [this] { AddToCustomColors(); };
    customPart_.push_back(add);
    for (TControl* control : customPart_)
        control->SetVisible(false);
}

bool TColorDialogForm::Execute()
{
    HandleNeeded();
    // Has to precede ShowCustomPart, which widens the window; afterwards it would cut the custom
    // part off again.
    SetClientSize(BasicPartWidth, DialogClientHeight);
    if (setup_.fullOpen && !setup_.preventFullOpen)
        ShowCustomPart();
    SetActiveControl(basic_);
    // Any result but mrOk counts as cancelled. CurrentColor still returns the last colour shown
    // then, so the caller must go by this result.
    return ShowModal() == mrOk;
}

// The cells hold the live list, including colours added during the run; setup_ keeps only the
// initial one.
const std::vector<win::COLORREF>& TColorDialogForm::CustomColors() const
{
    return custom_->Colors();
}

void TColorDialogForm::ShowCustomPart()
{
    if (customPartShown_ || setup_.preventFullOpen)
        return;
    customPartShown_ = true;
    HandleNeeded();
    // Borders are measured from the present window: if they take 8 pixels, the full width is 442 +
    // 8 = 450.
    int frame = Width() - ClientWidth();
    int width = FullWidth + frame;
    int screenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
    // Moves the window left only if it would pass the right screen edge: at 300 on a 640 pixel
    // screen, a width of 450 gives min(300, 190) = 190. On a screen narrower than the window it
    // starts at 0.
    int left = std::max(0, std::min(Left(), screenWidth - width));
    SetBounds(left, Top(), width, Height());
    for (TControl* control : customPart_)
        control->SetVisible(true);
    // The focus moves before the button is disabled, as a disabled button would leave the keyboard
    // without a target. It comes after the loop because the hue field must be visible to take it.
    if (define_->Focused())
        Field(TColorField::cfHue).SetFocus();
    define_->SetEnabled(false);
}

void TColorDialogForm::SetColor(win::COLORREF color)
{
    color_ = color & 0x00FFFFFF;
    hls_ = RgbToHls(color_);
    ShowCurrent();
}

// Keeps the given HLS values instead of deriving them back from RGB. Dragging the luminosity down
// to black and up again therefore returns to the same hue, which black alone could not tell.
void TColorDialogForm::SetHls(HlsColor hls)
{
    hls_ = hls;
    color_ = HlsToRgb(hls_);
    ShowCurrent();
}

// Called with color_ and hls_ already in agreement. It clears updating_ at the end whatever it was
// before, so a caller that needs the flag must set it again afterwards.
void TColorDialogForm::ShowCurrent(std::optional<TColorField> typedIn)
{
    updating_ = true;
    for (std::size_t index = 0; index < ColorFieldCount; ++index) {
        auto field = static_cast<TColorField>(index);
        // An empty `typedIn` equals no field, so all six are written. The field being typed in is
        // skipped, or its text would be replaced under the caret.
        if (field == typedIn)
            continue;
        int value = IsHlsField(field) ? HlsPart(hls_, field) : RgbPart(color_, field);
        fields_[index]->SetText(std::to_string(value));
    }
    spectrum_->SetHueSat(hls_.hue, hls_.sat);
    luminosity_->SetHueSat(hls_.hue, hls_.sat);
    luminosity_->SetLum(hls_.lum);
    sample_->SetSampleColor(color_);
    // A mark goes as soon as its cell no longer has the current colour; a cell that was just
    // chosen matches and keeps it.
    for (TColorCells* cells : {basic_, custom_})
        if (cells->ItemIndex() >= 0 && cells->Colors()[static_cast<std::size_t>(cells->ItemIndex())] != color_)
            cells->SetItemIndex(-1);
    updating_ = false;
}

void TColorDialogForm::CellChosen(TColorCells& chosen, TColorCells& other)
{
    // Removing a mark also runs OnChange, with index -1, which has no colour to read.
    if (updating_ || chosen.ItemIndex() < 0)
        return;
    updating_ = true;
    other.SetItemIndex(-1);
    updating_ = false;
    // A chosen custom cell becomes the next one to be overwritten; choosing a basic cell leaves
    // the target alone.
    if (&chosen == custom_)
        customTarget_ = chosen.ItemIndex();
    SetColor(chosen.Colors()[static_cast<std::size_t>(chosen.ItemIndex())]);
}

void TColorDialogForm::FieldChanged(TColorField field)
{
    if (updating_)
        return;
    auto index = static_cast<std::size_t>(field);
    std::optional<int> typed = NumberIn(fields_[index]->Text());
    // An emptied field leaves the colour unchanged until a digit is typed.
    if (!typed)
        return;
    int value = std::min(*typed, FieldDesigns[index].maximum);
    // Typing 300 for red turns the text into 255. The flag stops SetText from entering this method
    // again, and the caret goes to the end so that typing can continue.
    if (value != *typed) {
        updating_ = true;
        fields_[index]->SetText(std::to_string(value));
        fields_[index]->SetSelStart(static_cast<int>(fields_[index]->Text().size()));
        updating_ = false;
    }
    // Read only by the red, green and blue cases; the limit keeps the cast from wrapping.
    auto byte = static_cast<win::BYTE>(std::min(value, 255));
    switch (field) {
    case TColorField::cfHue:
        hls_.hue = value;
        break;
    case TColorField::cfSat:
        hls_.sat = value;
        break;
    case TColorField::cfLum:
        hls_.lum = value;
        break;
    case TColorField::cfRed:
        color_ = win::RGB(byte, win::GetGValue(color_), win::GetBValue(color_));
        break;
    case TColorField::cfGreen:
        color_ = win::RGB(win::GetRValue(color_), byte, win::GetBValue(color_));
        break;
    case TColorField::cfBlue:
        color_ = win::RGB(win::GetRValue(color_), win::GetGValue(color_), byte);
        break;
    }
    // The side that was typed is the source and the other is derived. Typing 128 for green over
    // RGB(255, 0, 0) gives RGB(255, 128, 0), and hls_ follows from that.
    if (IsHlsField(field))
        color_ = HlsToRgb(hls_);
    else
        hls_ = RgbToHls(color_);
    ShowCurrent(field);
}

void TColorDialogForm::AddToCustomColors()
{
    // The colour is stored before the cell is chosen, so the mark lands on a cell that already has
    // the current colour.
    custom_->SetCellColor(customTarget_, color_);
    // Without the flag, CellChosen would call SetColor and derive hls_ anew, losing the hue the
    // user gave to a grey.
    updating_ = true;
    custom_->SetItemIndex(customTarget_);
    updating_ = false;
    // Repeated adding fills the cells in turn and wraps: after 15 comes (15 + 1) % 16 = 0.
    customTarget_ = (customTarget_ + 1) % static_cast<int>(custom_->Colors().size());
}

} // namespace velmora
