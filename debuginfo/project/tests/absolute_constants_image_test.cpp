// A code array declared at an address without a value gives the map a
// segment of constants that no image holds. Each project whose image is its
// map's build (the example in both map forms and every real one), copied,
// its map given such segments at addresses where neither the image nor the
// map has anything: Open takes the image as it took it before, saying what
// it said before. The same segments placed relocatable, or the image holding
// one byte of them, are still a difference: Open asks, naming where.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "intel_hex.h"
#include "loaded_model.h"
#include "map_code_segments.h"
#include "path_resolver.h"
#include "project_image.h"
#include "real_projects.h"
#include "test_support.h"

using namespace debuginfo_test;

namespace {

constexpr uint32_t kBlock = 0x80;

// Blocks of kBlock bytes, from the top of the address space down, where
// neither the image has a byte nor the map a segment.
std::vector<uint32_t> FreeBlocks(const intelhex::Image& image,
                                 const std::vector<CodeSegment>& segments, size_t count) {
    std::vector<uint32_t> blocks;
    for (uint32_t at = intelhex::kImageSize - kBlock; blocks.size() < count && at > 0;
         at -= kBlock) {
        bool free = true;
        for (uint32_t a = at; a < at + kBlock && free; ++a)
            free = !image.present[a];
        for (const CodeSegment& segment : segments)
            free = free && (segment.m_dwStart >= at + kBlock ||
                            segment.m_dwStart + segment.m_dwLength <= at);
        if (free) blocks.push_back(at);
    }
    return blocks;
}

// A code memory map line of the map's form: start, kBlock bytes, the
// relocation ("ABSOLUTE"/"OFFS.." or relocatable), the class (.MAP only)
// and the name (may be empty).
std::string SegmentLine(bool extended, uint32_t start, bool absolute, const char* memoryClass,
                        const char* name) {
    char line[160];
    if (extended)
        std::snprintf(line, sizeof line, "%06XH   %06XH   %06XH   BYTE   %-8s %-14s %s\r\n",
                      unsigned(start), unsigned(start + kBlock - 1), unsigned(kBlock),
                      absolute ? "OFFS.." : "UNIT", memoryClass, name);
    else
        std::snprintf(line, sizeof line, "            CODE    %04XH     %04XH     %-12s %s\r\n",
                      unsigned(start), unsigned(kBlock), absolute ? "ABSOLUTE" : "UNIT", name);
    return line;
}

// The map's text with `lines` right after its code memory heading.
std::string WithCodeSegments(const std::string& text, const std::string& lines) {
    const size_t heading = text.find("C O D E   M E M O R Y");
    std::string edited = text;
    edited.insert(text.find('\n', heading) + 1, lines);
    return edited;
}

std::string Range(uint32_t first, uint32_t last) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X-0x%04X", unsigned(first), unsigned(last));
    return text;
}

} // namespace

TEST(ImageCheck, ConstantsPlacedAtAnAddressWithoutAValueAreNoDifference) {
    CaseTally tally("projects given constants at an address");
    std::set<bool> forms;
    ForEachCopyWithSymbolTables([&](const std::string& original, const ProjectCopy& copy,
                                    const RealProjectFacts& facts) {
        if (!facts.Built() || !facts.imageIsMapsBuild)
            return tally.Skipped(original, facts.WhyNotWhole());
        const std::string& map = facts.mapPath;
        const std::string& imagePath = facts.imagePath;
        auto image = std::make_unique<intelhex::Image>();
        std::string why;
        ASSERT_TRUE(intelhex::readFile(imagePath, *image, why)) << why;
        const bool extended = platform::ToUpperKey(platform::ExtensionOf(map)) == ".MAP";
        forms.insert(extended);
        const std::vector<uint32_t> blocks =
            FreeBlocks(*image, ReadCodeSegments(MapLoader(map)), 2);
        ASSERT_EQ(blocks.size(), 2u);
        const std::string mapText = ReadWholeFile(map);
        const std::string imageText = ReadWholeFile(imagePath);
        const LoadedModel before = copy.Open();

        // A "?CO?" segment, or (in an extended map) one of class CONST.
        const std::string constants =
            extended ? SegmentLine(true, blocks[0], true, "CODE", "?CO?MAIN?0") +
                           SegmentLine(true, blocks[1], true, "CONST", "?CT?MAIN?1")
                     : SegmentLine(false, blocks[0], true, "", "?CO?MAIN?0") +
                           SegmentLine(false, blocks[1], true, "", "?CO?MAIN?1");
        WriteWholeFile(map, WithCodeSegments(mapText, constants));
        const LoadedModel taken = copy.Open();
        EXPECT_EQ(taken.messages, before.messages);
        EXPECT_EQ(taken.loaded, before.loaded);

        // One byte of such a segment in the image: the rest of it is missing.
        WriteWholeFile(imagePath, HexRecord(blocks[0], {0x00}) + imageText);
        const std::string question = "The image " + imagePath + " is not the build the map ";
        LoadedModel asked = copy.Open();
        ASSERT_FALSE(asked.messages.empty());
        EXPECT_EQ(asked.messages[0].rfind(question, 0), 0u) << asked.messages[0];
        EXPECT_NE(asked.messages[0].find("places code at " +
                                         Range(blocks[0] + 1, blocks[0] + kBlock - 1) +
                                         ", where the image holds nothing"),
                  std::string::npos)
            << asked.messages[0];
        EXPECT_FALSE(asked.loaded);
        WriteWholeFile(imagePath, imageText);

        // Constants the linker placed where it chose have their bytes in the image.
        WriteWholeFile(map,
                       WithCodeSegments(mapText, SegmentLine(extended, blocks[1], false,
                                                             extended ? "CONST" : "", "?CO?MAIN")));
        asked = copy.Open();
        ASSERT_FALSE(asked.messages.empty());
        EXPECT_EQ(asked.messages[0].rfind(question, 0), 0u) << asked.messages[0];
        EXPECT_NE(
            asked.messages[0].find("places code at " + Range(blocks[1], blocks[1] + kBlock - 1)),
            std::string::npos)
            << asked.messages[0];
        tally.Covered();
    });
    EXPECT_EQ(forms, (std::set<bool>{false, true}));
}
