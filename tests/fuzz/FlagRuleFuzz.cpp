// The flag rule against a plain re-statement of itself.
#include "platform/kernel/AnsiCase.h"
#include "settings/FlagText.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string folded = FoldedAnsi(text);
    bool plain = folded == "true" || folded == "yes" || folded == "on" || folded == "1";
    if (FlagIsOn(text) != plain)
        fuzz::Fail();
    if (!FlagIsOn(FlagText(FlagSpelling::YesNo, true)) || FlagIsOn(FlagText(FlagSpelling::OnOff, false)))
        fuzz::Fail();
    return 0;
}
