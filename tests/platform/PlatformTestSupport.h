#pragma once
// Shared helpers of the platform tests.

#include "tests/support/ScopedEnv.h"
