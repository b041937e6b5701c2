// The form of the colour dialog. The current colour is kept as RGB and as hue,
// luminosity and saturation together (a grey has no hue, so the fields keep the one
// the user gave); every part of the dialog shows it, and a change in any part (a cell,
// the spectrum, the luminosity bar, a field, the solid colour) goes to all the others.
// A cell is marked chosen while its colour is the current one.
#pragma once

#include "toolkit/core/Form.h"
#include "toolkit/dialogs/colour/HlsColor.h"

#include <array>
#include <optional>
#include <vector>

namespace velmora {

class TButton;
class TColorCells;
class TColorSample;
class TColorSpectrum;
class TEdit;
class TLabel;
class TLuminosityBar;

// The six number fields of the custom part, in their order on the dialog.
enum class TColorField { cfHue, cfSat, cfLum, cfRed, cfGreen, cfBlue };
inline constexpr std::size_t ColorFieldCount = 6;

// The custom colours the dialog keeps: two rows of eight cells.
inline constexpr std::size_t CustomColorCells = 16;

// What the dialog starts with: ChooseColor's record, read.
struct ColorDialogSetup {
    win::COLORREF color = 0;
    std::vector<win::COLORREF> customColors;
    bool fullOpen = false;
    bool preventFullOpen = false;
    win::HWND owner{};
};

class TColorDialogForm : public TForm {
public:
    TColorDialogForm(TComponent* owner, const ColorDialogSetup& setup);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // Runs the dialog modally: true when the user confirmed.
    bool Execute();

    win::COLORREF CurrentColor() const { return color_; }
    const std::vector<win::COLORREF>& CustomColors() const;

    bool CustomPartShown() const { return customPartShown_; }
    // Widens the dialog to show the custom part (the left edge stays) and disables the
    // button that asked for it.
    void ShowCustomPart();

    TColorCells& BasicCells() const { return *basic_; }
    TColorCells& CustomCells() const { return *custom_; }
    TColorSpectrum& Spectrum() const { return *spectrum_; }
    TLuminosityBar& Luminosity() const { return *luminosity_; }
    TColorSample& Sample() const { return *sample_; }
    TEdit& Field(TColorField field) const { return *fields_[static_cast<std::size_t>(field)]; }

protected:
    void CreateParams(TCreateParams& params) override;

private:
    void BuildBasicPart();
    void BuildCustomPart();
    TLabel* MakeLabel(std::string_view caption, int left, int top, TWinControl* target);
    TButton* MakeButton(std::string_view caption, win::RECT bounds, int tabOrder);

    // A change made in one part; the others follow. `typedIn` is the field the user is
    // typing in, which keeps its text.
    void SetColor(win::COLORREF color);
    void SetHls(HlsColor hls);
    void ShowCurrent(std::optional<TColorField> typedIn = std::nullopt);
    void CellChosen(TColorCells& chosen, TColorCells& other);
    void FieldChanged(TColorField field);
    void AddToCustomColors();

    ColorDialogSetup setup_;
    win::COLORREF color_ = 0;
    HlsColor hls_;
    bool customPartShown_ = false;
    // Where "Add to Custom Colors" puts the colour next.
    int customTarget_ = 0;
    // Set while the dialog itself updates its parts, whose change events then do nothing.
    bool updating_ = false;

    TColorCells* basic_ = nullptr;
    TColorCells* custom_ = nullptr;
    TButton* define_ = nullptr;
    TColorSpectrum* spectrum_ = nullptr;
    TLuminosityBar* luminosity_ = nullptr;
    TColorSample* sample_ = nullptr;
    std::array<TEdit*, ColorFieldCount> fields_{};
    std::vector<TControl*> customPart_;
};

// The 48 basic colours, row by row, 8 to a row.
const std::vector<win::COLORREF>& BasicColors();

} // namespace velmora
