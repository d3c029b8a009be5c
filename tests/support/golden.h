#pragma once
#include <gtest/gtest.h>

#include <string>

#include "memory/memory_display.h"

namespace scrivo::testing {

// The screen as a golden file holds it: 25 text rows (code page 437 shown as
// UTF-8, trailing blanks removed), a line "attributes", 25 attribute rows
// (one letter per cell, see MemoryDisplay::attribute_row) and the cursor.
std::string screen_picture(const MemoryDisplay& display);

// Compares the screen with tests/golden/<name>.screen. On a mismatch it
// reports the differing rows side by side and writes the observed picture to
// <name>.screen.observed beside the expected one; the expected file is never
// overwritten. Use as EXPECT_TRUE(matches_golden(display, "name")).
::testing::AssertionResult matches_golden(const MemoryDisplay& display, const std::string& name);

}  // namespace scrivo::testing
