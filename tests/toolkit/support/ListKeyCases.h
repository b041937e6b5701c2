// The keys a list takes, as one table for every control that takes them: the list box,
// and the combo box while its list is closed. The cases hold for a control showing
// ListKeyItems with ListKeyRows rows to a page; each starts at one index, presses one key
// and expects the index it ends on.
#pragma once

#include "platform/user/VirtualKeys.h"
#include "toolkit/core/Properties.h"

#include <vector>

namespace velmora::test {

// Fourteen names, "bingo" after "lima" so that a letter has two items to go round.
inline const Items ListKeyItems{"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                                "hotel", "india", "juliet",  "kilo",  "lima", "bingo",   "mike"};
inline constexpr int ListKeyRows = 5;

struct ListKeyCase {
    const char* name;
    int start;
    win::UINT key;
    int expected;
};

inline const std::vector<ListKeyCase> ListKeyCases{
    {"Down from none", -1, win::VK_DOWN, 0},
    {"Up from none", -1, win::VK_UP, 0},
    {"Down", 3, win::VK_DOWN, 4},
    {"Down at the end", 13, win::VK_DOWN, 13},
    {"Up", 3, win::VK_UP, 2},
    {"Up at the top", 0, win::VK_UP, 0},
    {"Home", 7, win::VK_HOME, 0},
    {"End", 2, win::VK_END, 13},
    {"PgDn moves a page less one row", 1, win::VK_NEXT, 5},
    {"PgDn near the end", 11, win::VK_NEXT, 13},
    {"PgUp", 9, win::VK_PRIOR, 5},
    {"PgUp near the top", 2, win::VK_PRIOR, 0},
    {"a letter", 0, 'H', 7},
    {"a letter finds the next item with it", 1, 'B', 12},
    {"a letter goes round past the end", 12, 'B', 1},
    {"a letter no item starts with", 4, 'Z', 4},
};

} // namespace velmora::test
