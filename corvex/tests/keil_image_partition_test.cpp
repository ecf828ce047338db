// Every image of the real projects beside the repository, disassembled bare
// (without what a map tells): each byte the image holds is shown by exactly
// one line, and no line shows a byte it does not hold.
#include "disassembler.h"
#include "intel_hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> imagesBelow(const fs::path& root) {
    std::vector<fs::path> images;
    std::error_code error;
    if (!fs::is_directory(root, error)) return images;
    // A project folder may be a link to one elsewhere.
    for (const auto& entry : fs::recursive_directory_iterator(
             root, fs::directory_options::follow_directory_symlink, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file(error) && extension == ".hex") images.push_back(entry.path());
    }
    std::sort(images.begin(), images.end());
    return images;
}

TEST(KeilImages, BareDisassemblyShowsEveryByteOfEveryImageInExactlyOneLine) {
    const std::vector<fs::path> images = imagesBelow(VEXA_KEIL_FIXTURES);
    if (images.empty()) GTEST_SKIP() << "no real projects at " << VEXA_KEIL_FIXTURES;
    for (const fs::path& hex : images) {
        SCOPED_TRACE(hex.string());
        auto image = std::make_unique<intelhex::Image>();
        std::string error;
        ASSERT_TRUE(intelhex::readFile(hex.string(), *image, error)) << error;
        auto shown = std::make_unique<std::bitset<intelhex::kImageSize>>();
        int shared = 0;
        for (const disasm8051::ListingLine& line : disasm8051::disassemble(*image)) {
            if (line.kind == disasm8051::ListingLine::Kind::Label) continue;
            const uint32_t bytes = static_cast<uint32_t>(line.text.find(' ')) / 2;
            for (uint32_t a = line.address; a < line.address + bytes; ++a) {
                ASSERT_TRUE(a < intelhex::kImageSize && image->present[a]) << line.text;
                if ((*shown)[a] && ++shared <= 3)
                    ADD_FAILURE() << std::hex << a << " is shown twice, again by " << line.text;
                shown->set(a);
            }
        }
        EXPECT_EQ(shared, 0);
        EXPECT_EQ(*shown, image->present);
    }
    std::printf("%zu images\n", images.size());
}

} // namespace
