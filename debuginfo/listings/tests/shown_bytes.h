// The check that a disassembly, as corvex writes it or as the Assembly pane
// shows it, gives each byte of the image one line.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "intel_hex.h"

namespace debuginfo_test {

// A line that shows bytes of the image: its address, how many bytes it
// shows and its text.
struct ShownBytes {
    uint32_t address = 0;
    uint32_t count = 0;
    std::string text;
};

// Checks that `lines` show each byte of `present` exactly once and no byte
// outside it, naming the first lines that do not.
inline void ExpectEachByteShownOnce(const std::bitset<intelhex::kImageSize>& present,
                                    const std::vector<ShownBytes>& lines) {
    auto shown = std::make_unique<std::bitset<intelhex::kImageSize>>();
    int shared = 0;
    for (const ShownBytes& line : lines)
        for (uint32_t a = line.address; a < line.address + line.count; ++a) {
            if (a >= intelhex::kImageSize || !present[a]) {
                ADD_FAILURE() << std::hex << a << " is not in the image, shown by " << line.text;
                return;
            }
            if ((*shown)[a] && ++shared <= 3)
                ADD_FAILURE() << std::hex << a << " is shown twice, again by " << line.text;
            shown->set(a);
        }
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(*shown, present);
}

} // namespace debuginfo_test
