// A test applet library with two applets that records every call it gets and describes
// its applets with distinct values in every field, written byte by byte at the record's
// offsets, so that a host reading a field at the wrong place is caught.
#include "applet/Cpl.h"
#include "platform/kernel/Module.h"
#include "tests/host/applets/AppletLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Plays an applet library with two applets and logs what the host sends it. CPLAPPLET turns each
// message into one log line, and for CPL_NEWINQUIRE it first has Describe fill the host's record
// through PutDword and PutText. The values written there come back in later messages, which lets a
// test check that the host read them correctly.
void PutDword(std::uint8_t* record, std::size_t offset, std::uint32_t value)
{
    // Stores the lowest byte first on any machine: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutText(std::uint8_t* record, std::size_t offset, const char* text)
{
    // The extra byte is the terminating zero. Nothing checks the length, so a text must fit before
    // the next field: 32 bytes from offset 18 to 50.
    std::memcpy(record + offset, text, std::strlen(text) + 1);
}

const char* Describe(std::uint8_t* record, int number)
{
    // Must come before the first write, as it reports whether the host handed over a cleared
    // record.
    bool untouched = std::all_of(record, record + 242, [](std::uint8_t byte) { return byte == 0; });
    PutDword(record, 0, 242);
    PutDword(record, 4, 0x01020304u + static_cast<std::uint32_t>(number));
    PutDword(record, 8, 0x0A0B0C0Du);
    // The second applet's -7 is stored as 0xFFFFFFF9, so a host that loses the sign or the upper
    // half is noticed.
    PutDword(record, 12, number == 0 ? 1000u : static_cast<std::uint32_t>(-7));
    // Together with the next byte this reads as 0x4A01 for applet 0 and 0x4A02 for applet 1.
    record[16] = static_cast<std::uint8_t>(0x01 + number);
    record[17] = 0x4A;
    PutText(record, 18, number == 0 ? "Recorder One" : "Recorder Two");
    PutText(record, 50, "Records the calls of its host");
    if (number == 0)
        PutText(record, 114, "RECORDER.HLP");
    else
        record[114] = 0;
    return untouched ? "zeroed" : "not zeroed";
}

std::string Line(const char* message, win::HWND window, win::LPARAM first, win::LPARAM second)
{
    return std::string(message) + " " + std::to_string(static_cast<unsigned>(window)) + " " + std::to_string(first) +
           " " + std::to_string(second);
}

// Start-up code finds its own module, as an applet loading its icon does.
__attribute__((constructor)) void Loaded()
{
    // Runs while the library is being loaded, so the host must have registered the module before
    // that.
    bool registered = win::GetModuleHandle("TEST_APPLET_RECORDER") != win::HINSTANCE{};
    velmora::testing::LogAppletCall(registered ? "LOADED module registered" : "LOADED module missing");
}

} // namespace

extern "C" win::LONG CPLAPPLET(win::HWND hwndCPL, win::UINT uMsg, win::LPARAM lParam1, win::LPARAM lParam2)
{
    using velmora::testing::LogAppletCall;
    switch (uMsg) {
    case win::CPL_INIT:
        LogAppletCall(Line("INIT", hwndCPL, lParam1, lParam2));
        return 1;
    case win::CPL_GETCOUNT:
        LogAppletCall(Line("GETCOUNT", hwndCPL, lParam1, lParam2));
        return 2;
    case win::CPL_NEWINQUIRE: {
        const char* state = Describe(reinterpret_cast<std::uint8_t*>(lParam2), static_cast<int>(lParam1));
        // Logs the record's state in place of its address, which a test could not predict.
        LogAppletCall("NEWINQUIRE " + std::to_string(static_cast<unsigned>(hwndCPL)) + " " + std::to_string(lParam1) +
                      " " + state);
        return 0;
    }
    case win::CPL_DBLCLK:
        LogAppletCall(Line("DBLCLK", hwndCPL, lParam1, lParam2));
        return 0;
    case win::CPL_STOP:
        LogAppletCall(Line("STOP", hwndCPL, lParam1, lParam2));
        return 0;
    case win::CPL_EXIT:
        LogAppletCall(Line("EXIT", hwndCPL, lParam1, lParam2));
        return 0;
    default:
        // Keeps the number of a message not handled above, so an unexpected one shows up in the
        // log.
        LogAppletCall(Line(("MESSAGE " + std::to_string(uMsg)).c_str(), hwndCPL, lParam1, lParam2));
        return 0;
    }
}

extern "C" std::int16_t WEP(std::int16_t exitType)
{
    velmora::testing::LogAppletCall("WEP " + std::to_string(exitType));
    return 1;
}
