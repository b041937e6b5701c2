// Anchors the kernel library until its first services arrive.
#include "platform/kernel/WinTypes.h"
