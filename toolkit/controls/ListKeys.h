// The keys a list takes, as the list box, the combo box closed and its dropped list all
// take them: the navigation keys move the selection, a letter or digit jumps to the next
// item that starts with it.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>
#include <vector>

namespace velmora {

// The item a navigation key (Up, Down, Home, End, PgUp, PgDn) moves a selection at
// `index` to, among `count` items shown `page` rows at a time; -2 for another key.
int ListIndexAfterKey(win::UINT virtualKey, int index, int count, int page);
// The first item after `index` whose text starts with the letter (either case), going
// round past the end; -1 when none does.
int ListIndexOfLetter(const std::vector<std::string>& items, int index, char letter);
// A key a list takes for itself: a navigation key, or a letter or digit that jumps.
bool IsListKey(win::UINT virtualKey);

} // namespace velmora
