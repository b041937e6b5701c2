// The flag rule against a plain re-statement of itself.
#include "platform/kernel/AnsiCase.h"
#include "settings/FlagText.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>

void velmora::fuzz::CheckOne(const Input& input)
{
    std::string_view text = input.Text();
    std::string folded = FoldedAnsi(text);
    bool plain = folded == "true" || folded == "yes" || folded == "on" || folded == "1";
    if (FlagIsOn(text) != plain)
        Fail();
    if (!FlagIsOn(FlagText(FlagSpelling::YesNo, true)) || FlagIsOn(FlagText(FlagSpelling::OnOff, false)))
        Fail();
}
