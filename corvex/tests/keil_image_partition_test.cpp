// Every image of the real projects beside the repository, disassembled bare
// (without what a map tells): each byte the image holds is shown by exactly
// one line, and no line shows a byte it does not hold.
#include "disassembler.h"
#include "intel_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shown_bytes.h"
#include "test_support.h"

using namespace debuginfo_test;

TEST(KeilImages, BareDisassemblyShowsEveryByteOfEveryImageInExactlyOneLine) {
    std::vector<std::string> images;
    for (const std::string& folder : KeilProjectFolders())
        for (const std::string& image : FilesWithExtensions(folder, {".hex"}))
            images.push_back(image);
    if (images.empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    for (const std::string& hex : images) {
        SCOPED_TRACE(hex);
        auto image = std::make_unique<intelhex::Image>();
        std::string error;
        ASSERT_TRUE(intelhex::readFile(hex, *image, error)) << error;
        std::vector<ShownBytes> lines;
        for (const disasm8051::ListingLine& line : disasm8051::disassemble(*image))
            if (line.kind != disasm8051::ListingLine::Kind::Label)
                lines.push_back({line.address, uint32_t(line.text.find(' ') / 2), line.text});
        ExpectEachByteShownOnce(image->present, lines);
    }
    std::printf("%zu images\n", images.size());
}
