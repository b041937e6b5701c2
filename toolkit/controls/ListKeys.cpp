// The list keys as functions of the index and the items alone.
#include "toolkit/controls/ListKeys.h"

#include "platform/user/VirtualKeys.h"
#include "toolkit/core/Control.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

// Works out which item a key leads to, without touching any control. Callers pass the current
// index, -1 for none, and apply the result themselves, so they must tell -2, not a navigation key,
// from -1, no item. Letters are matched on the first character alone, in either case.
char Folded(char character)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

} // namespace

int ListIndexAfterKey(win::UINT virtualKey, int index, int count, int page)
{
    int last = count - 1;
    page = std::max(1, page);
    switch (virtualKey) {
    case win::VK_UP:
        return std::max(0, index - 1);
    case win::VK_DOWN:
        return std::min(last, index + 1);
    case win::VK_HOME:
        return 0;
    case win::VK_END:
        return last;
    case win::VK_PRIOR:
        return std::max(0, index - page);
    case win::VK_NEXT:
        // With none selected, 20 items and a page of 7, this gives 0 + 7 = 7; without the inner
        // max it would give 6.
        return std::min(last, std::max(0, index) + page);
    default:
        return -2;
    }
}

int ListIndexOfLetter(const std::vector<std::string>& items, int index, char letter)
{
    const int count = static_cast<int>(items.size());
    for (int step = 1; step <= count; ++step) {
        // From index 2 of 5 the order is 3, 4, 0, 1, 2, so the selected item comes last and a
        // repeated letter cycles through its matches. From -1 it starts at 0. An empty list never
        // gets here, so count is not 0.
        int candidate = (std::max(index, -1) + step) % count;
        const std::string& item = items[static_cast<std::size_t>(candidate)];
        if (!item.empty() && Folded(item.front()) == Folded(letter))
            return candidate;
    }
    return -1;
}

bool IsListKey(win::UINT virtualKey)
{
    switch (virtualKey) {
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_HOME:
    case win::VK_END:
    case win::VK_PRIOR:
    case win::VK_NEXT:
        return true;
    default:
        return IsMnemonicKey(virtualKey);
    }
}

} // namespace velmora
