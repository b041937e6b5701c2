// The colour text reader: any text is read or refused with the conversion error, and a
// colour written as text reads back as the same colour.
#include "settings/EConvertError.h"
#include "settings/HelpColor.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        win::ColorValue color = ParseHelpColor(text);
        if (ParseHelpColor(FormatHelpColor(color)) != color)
            fuzz::Fail();
    } catch (const EConvertError&) {}
    return 0;
}
