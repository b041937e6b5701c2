// Moved to tests/support/; this forwarder goes once no test includes it here.
#pragma once
#include "tests/support/TemplateDrive.h"
