// The Velmora dialog: its controls as the layout builds them, and its event handlers.
#pragma once

#include "settings/SettingRows.h"
#include "settings/SettingsCatalogue.h"
#include "toolkit/core/Form.h"

#include <array>
#include <functional>
#include <string_view>

namespace velmora {

class TCheckBox;
class TColorDialog;
class TColorGrid;
class TEdit;
class TOpenDialog;
class TRadioButton;
class TRadioGroup;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    static const ComponentClass& StaticClass();
    const ComponentClass& Class() const override;

    void FormCreate();
    void FormClose();
    void OKButtonClick();
    void CancelButtonClick();
    void ColorGrid1Change();
    void Hints1Click();
    void Hints2Click();
    void Hints3Click();
    void Hints4Click();
    void FindShellClick();

protected:
    std::function<void()> Handler(std::string_view name) override;

private:
    // A page hint switch (its catalogue row): its page shows hints as the box says, and
    // tarnwick.ini keeps it.
    void HintsClick(int rowNumber);
    void ShowPageHints(const CatalogueRow& hintRow);
    void LoadSettings();
    void SaveSettings();
    // The help colour buttons, in the catalogue's order.
    std::array<TRadioButton*, 5> ColourButtons();

    // Per catalogue row, what loading left of it, which decides whether OK writes it.
    std::array<LoadedRow, CatalogueSize> rows_{};
};

} // namespace velmora
