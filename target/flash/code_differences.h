// Which code addresses of the target hold other bytes than the project's
// image, after the Flash pane wrote code of its own there.
//
// A write from the Flash pane may leave patched code on the target, which the
// run commands then run; the listing and the source lines still follow the
// image. The addresses where the two differ are kept here until Image Load
// puts the image back or the project is closed, so that the Assembly pane can
// mark their rows. The Assembly pane reads them each time it paints; the PC
// display that follows every change repaints it.
#pragma once

#include "hex_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Addresses first to last, both included.
struct CodeAddressRange {
    uint32_t first = 0;
    uint32_t last = 0;
    bool operator==(const CodeAddressRange& other) const {
        return first == other.first && last == other.last;
    }
};

// The code flash now holds `code` (`size` bytes from address 0): it is
// compared with `image`, the project's image at g_strHexPath, over the
// image's addresses (0 through its highest, the image check's range), and the
// addresses that differ replace those kept before. When any differ, one
// message names them and says that the listing and the source lines show the
// image there. No image (it cannot be read) keeps nothing and says nothing.
void NoteCodeWrittenToTarget(const uint8_t* code, size_t size, const HexImage* image);

// The target holds the project's image again, or the project is closed.
void ForgetCodeDifferences();

// The differing addresses as ranges, ascending, apart from one another.
const std::vector<CodeAddressRange>& DifferingCodeRanges();

// Whether any of the `count` bytes from `address` on differs from the image.
bool CodeDiffersIn(uint32_t address, uint32_t count);

// "0x0001-0x0002, 0x0089": the ranges as the message names them, at most
// `shown` of them, then how many more.
std::string CodeRangesText(const std::vector<CodeAddressRange>& ranges, size_t shown = 8);
