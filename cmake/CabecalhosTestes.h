// The common headers and GoogleTest's, precompiled for each test program.
#pragma once

#include "CabecalhosComuns.h"

#include <gtest/gtest.h>
