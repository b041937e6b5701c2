// The record is written through its offsets rather than through the struct, so that only
// the bytes the Control Panel reads are touched, in the byte order it reads them.
#include "applet/AppletDescription.h"

#include "applet/Cpl.h"

#include <cstddef>
#include <cstring>

namespace velmora {
namespace {

void PutLittleEndian(std::uint8_t* record, std::size_t offset, std::uint32_t value, std::size_t size)
{
    for (std::size_t byte = 0; byte < size; ++byte)
        record[offset + byte] = static_cast<std::uint8_t>(value >> (8 * byte));
}

// The text and its NUL; the bytes after the NUL stay as they were.
void PutText(std::uint8_t* record, std::size_t offset, std::string_view text)
{
    std::memcpy(record + offset, text.data(), text.size());
    record[offset + text.size()] = 0;
}

static_assert(VelmoraAppletName.size() < sizeof(win::NEWCPLINFO::szName));
static_assert(VelmoraAppletInfo.size() < sizeof(win::NEWCPLINFO::szInfo));

} // namespace

void DescribeApplet(std::uint8_t* record, win::HICON icon)
{
    PutLittleEndian(record, offsetof(win::NEWCPLINFO, dwSize), win::NEWCPLINFO_SIZE, 4);
    PutLittleEndian(record, offsetof(win::NEWCPLINFO, dwFlags), 0, 4);
    PutLittleEndian(record, offsetof(win::NEWCPLINFO, dwHelpContext), 0, 4);
    PutLittleEndian(record, offsetof(win::NEWCPLINFO, lData), 0, 4);
    PutLittleEndian(record, offsetof(win::NEWCPLINFO, hIcon), static_cast<std::uint16_t>(icon), 2);
    PutText(record, offsetof(win::NEWCPLINFO, szName), VelmoraAppletName);
    PutText(record, offsetof(win::NEWCPLINFO, szInfo), VelmoraAppletInfo);
    PutText(record, offsetof(win::NEWCPLINFO, szHelpFile), "");
}

} // namespace velmora
