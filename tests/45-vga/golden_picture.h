#pragma once
#include <gtest/gtest.h>

#include <string>

#include "vga/renderer.h"

namespace scrivo::testing {

// Compares the picture with tests/golden/vga/<name>.png. On a mismatch (or
// when the file is missing) it reports how many pixels differ and the first
// differing cell, and writes the observed picture to <name>.observed.png
// beside the expected one; the expected file is never overwritten. Use as
// EXPECT_TRUE(matches_golden_picture(picture, "name")).
::testing::AssertionResult matches_golden_picture(const vga::Picture& picture, const std::string& name);

}  // namespace scrivo::testing
