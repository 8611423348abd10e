// Breaking texts into lines by a caller's measure.
#include "core/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every character measures 1, so the float width counts characters. Lines break after a space or
// slash within the width, spaces at a break are dropped, and longer words are cut. A newline ends
// a line, a trailing one adds no empty line, and width 0 puts one character on each line.
TEST(TextWrapTest, LinesBreakAfterASpaceOrASlashWithinTheWidthOrAreCut)
{
    const struct {
        const char* text;
        size_t width; // in characters
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"assets/levels/arena2.xml", 10, {"assets/", "levels/", "arena2.xml"}},
        {"the file is missing", 10, {"the file", "is missing"}},
        {"abcde   fghij", 5, {"abcde", "fghij"}},
        {"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"a/bcdefghijklmn", 5, {"a/", "bcdef", "ghijk", "lmn"}},
        {"one\ntwo three", 5, {"one", "two", "three"}},
        {"one\n\ntwo", 5, {"one", "", "two"}},
        {"\none\n", 5, {"", "one"}},
        {"nothing fits", 0, {"n", "o", "t", "h", "i", "n", "g", "f", "i", "t", "s"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lines, Vesk::WrapText(c.text, float(c.width), [](char) { return 1.0f; })) << c.text;
    }
}
