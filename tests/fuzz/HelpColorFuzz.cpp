// The colour text reader: any text is read or refused with the conversion error, and a
// colour written as text reads back as the same colour.
#include "settings/EConvertError.h"
#include "settings/HelpColor.h"
#include "tests/fuzz/FuzzInput.h"

void velmora::fuzz::CheckOne(const Input& input)
{
    try {
        win::ColorValue color = ParseHelpColor(input.Text());
        if (ParseHelpColor(FormatHelpColor(color)) != color)
            Fail();
    } catch (const EConvertError&) {}
}
