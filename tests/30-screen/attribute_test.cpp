// The PC attribute byte as every display shows it.
#include <gtest/gtest.h>

#include "screen/attribute.h"

namespace scrivo {
namespace {

// One table row: a raw attribute byte and the style it must decode to. A failing row is reported
// by its name alone, so the names have to differ.
struct AttributeCase {
    const char* name;
    // The byte splits into 0x80 for blink, 0x70 for the background, 0x08 for bold and 0x07 for the
    // rest of the foreground. So 0x71 has background 7 and foreground 1: it counts as reverse but
    // not as underline, which needs background 0 as well.
    std::uint8_t attribute;
    // The foreground in here keeps the bold bit: bold reverse is 0x78, so bold is set and the
    // foreground is 0x8, not 0x0.
    AttributeStyle expected;
};

// Columns: bold, underline, reverse, blink, foreground, background.
// clang-format off
const AttributeCase attribute_cases[] = {
    {"normal",                         ATTR_NORMAL,                           {false, false, false, false, 0x7, 0}},
    {"bold",                           ATTR_NORMAL | ATTR_BOLD,               {true,  false, false, false, 0xF, 0}},
    {"underline",                      ATTR_UNDERLINE,                        {false, true,  false, false, 0x1, 0}},
    {"bold underline",                 ATTR_UNDERLINE | ATTR_BOLD,            {true,  true,  false, false, 0x9, 0}},
    {"blinking underline",             ATTR_UNDERLINE | ATTR_BLINK,           {false, true,  false, true,  0x1, 0}},
    {"reverse",                        ATTR_REVERSE,                          {false, false, true,  false, 0x0, 7}},
    {"bold reverse",                   ATTR_REVERSE | ATTR_BOLD,              {true,  false, true,  false, 0x8, 7}},
    {"blinking reverse",               ATTR_REVERSE | ATTR_BLINK,             {false, false, true,  true,  0x0, 7}},
    {"blue on blue is no underline",   0x11,                                  {false, false, false, false, 0x1, 1}},
    {"blue on grey: reverse only",     0x71,                                  {false, false, true,  false, 0x1, 7}},
    {"cyan background is no reverse",  0x30,                                  {false, false, false, false, 0x0, 3}},
    {"every bit",                      0xFF,                                  {true,  false, true,  true,  0xF, 7}},
};
// clang-format on

TEST(Attribute, DecodesEachBitIntoItsStyle) {
    for (const AttributeCase& c : attribute_cases) {
        EXPECT_EQ(decode_attribute(c.attribute), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace scrivo
