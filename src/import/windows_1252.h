#pragma once

// The decoder lives with the data layer, which the link test and the settings files use too.
#include "data/windows_1252.h"
