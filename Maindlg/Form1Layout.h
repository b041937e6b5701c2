// The design of the Velmora dialog as data: every control with its place, size, caption,
// hint, help context, tab order and designed state, in the order that decides which of
// overlapping siblings lies on top (later on top).
#pragma once

#include "toolkit/core/Layout.h"

namespace velmora {

const ComponentLayout& Form1Layout();

} // namespace velmora
