// The real projects beside the repository, disassembled with what their
// linker maps tell the disassembler.
#include "code_flow_hints.h"
#include "disassembler.h"
#include "extended_map_reader.h"
#include "intel_hex.h"
#include "m51_reader.h"
#include "map_code_segments.h"
#include "map_loader.h"
#include "project_image.h"
#include "real_projects.h"
#include "symbol_table.h"
#include "test_support.h"
#include "xdata_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<fs::path> filesWithExtension(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && lowerCase(entry.path().extension()) == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A linker map and the image of the build it describes.
struct MapAndImage {
    fs::path map;
    fs::path hex;
};

// The maps of the real projects with their images: each project's map with
// the image the project names, and each other map of a project folder with
// the image of the same name beside it (its exact name first). A map is
// taken only with an image that holds the bytes it places and no other; the
// others are tallied with the reason.
std::vector<MapAndImage> fixtureMapsWithImages(debuginfo_test::CaseTally& tally) {
    std::vector<MapAndImage> pairs;
    std::set<fs::path> projectMaps;
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(project);
        if (!facts.mapPath.empty()) projectMaps.insert(fs::canonical(facts.mapPath));
        if (facts.Built() && facts.imageIsMapsBuild)
            pairs.push_back({facts.mapPath, facts.imagePath});
        else
            tally.Skipped(project, facts.WhyNotWhole());
    }
    for (const std::string& folder : debuginfo_test::KeilProjectFolders())
        for (const std::string& found :
             debuginfo_test::FilesWithExtensions(folder, {".m51", ".map"})) {
            const fs::path map = fs::canonical(found);
            if (projectMaps.count(map)) continue;
            fs::path hex;
            for (const fs::path& candidate : filesWithExtension(map.parent_path(), ".hex"))
                if (candidate.stem() == map.stem() ||
                    (hex.empty() && lowerCase(candidate.stem()) == lowerCase(map.stem())))
                    hex = candidate;
            auto image = std::make_unique<intelhex::Image>();
            std::string why = "no image of its name beside it";
            if (!hex.empty() && intelhex::readFile(hex.string(), *image, why) &&
                ImageMatchesCodeSegments(*image, ReadCodeSegments(MapLoader(map.string())),
                                         map.string(), why))
                pairs.push_back({map, hex});
            else
                tally.Skipped(map.string(), why);
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const MapAndImage& a, const MapAndImage& b) { return a.map < b.map; });
    return pairs;
}

// The address an LCALL or ACALL at `address` calls; kImageSize for any
// other instruction.
uint32_t calledAddress(const intelhex::Image& image, uint32_t address) {
    const uint8_t* code = &image.bytes[address];
    if (code[0] == 0x12) return code[1] << 8 | code[2];
    if ((code[0] & 0x1F) == 0x11) return ((address + 2) & 0xF800) | (code[0] & 0xE0) << 3 | code[1];
    return intelhex::kImageSize;
}

// A map read as the debugger reads it.
struct ReadMap {
    explicit ReadMap(const fs::path& map) : loader(map.string(), "/") {
        ResetXdataRange();
        const std::string folder = map.parent_path().string();
        if (lowerCase(map.extension()) == ".map")
            ParseMapFile(loader, table, database, folder);
        else
            ParseM51File(loader, table, database, folder);
        ResetXdataRange();
    }
    MapLoader loader;
    CSymbolTable table;
    CSymbolDatabase database;
};

// The start of every function segment of the map's code memory.
std::vector<uint32_t> functionStarts(const ReadMap& map) {
    std::vector<uint32_t> starts;
    for (const auto& segment : map.database.m_listCode)
        if (segment->m_nKind == kSegmentCode && segment->m_dwLength != 0)
            starts.push_back(segment->m_dwStart);
    return starts;
}

TEST(KeilImages, EveryFunctionOfTheMapStartsAnInstruction) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::CaseTally tally("maps whose functions start instructions");
    for (const auto& [map, hex] : fixtureMapsWithImages(tally)) {
        SCOPED_TRACE(map.string());
        tally.Covered();
        auto image = std::make_unique<intelhex::Image>();
        std::string error;
        ASSERT_TRUE(intelhex::readFile(hex.string(), *image, error)) << error;
        std::bitset<intelhex::kImageSize> instructions;
        for (const disasm8051::ListingLine& line : disasm8051::disassemble(*image))
            if (line.kind == disasm8051::ListingLine::Kind::Instruction)
                instructions.set(line.address);

        const std::vector<uint32_t> starts = functionStarts(ReadMap(map));
        EXPECT_FALSE(starts.empty());
        for (uint32_t start : starts)
            EXPECT_TRUE(start < intelhex::kImageSize && instructions[start])
                << "function at " << std::hex << start << " in " << hex.string();
    }
}

// Every real project's image disassembled with what its map tells the
// disassembler: every function and source line the map places in the image
// starts an instruction line, and the case table after every call of a
// switch helper (entries of a code address, high byte first, and a value, up
// to a zero address and the default's address) is data whose cases start
// instruction lines.
TEST(KeilImages, CodePlacesOfTheMapStartInstructionsAndCaseTablesAreData) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    const std::map<std::string, uint32_t> valueBytes = {
        {"?C?CCASE", 1}, {"?C?ICASE", 2}, {"?C?LCASE", 4}};
    size_t places = 0, cases = 0;
    debuginfo_test::CaseTally tally("maps whose code places start instructions");
    for (const auto& [path, hex] : fixtureMapsWithImages(tally)) {
        SCOPED_TRACE(path.string());
        tally.Covered();
        auto image = std::make_unique<intelhex::Image>();
        std::string error;
        ASSERT_TRUE(intelhex::readFile(hex.string(), *image, error)) << error;
        const ReadMap map(path);
        std::map<uint32_t, disasm8051::ListingLine> lines;
        for (const disasm8051::ListingLine& line :
             disasm8051::disassemble(*image, CodeFlowHints(map.loader, map.table, &map.database)))
            if (line.kind != disasm8051::ListingLine::Kind::Label) lines[line.address] = line;
        auto kindAt = [&](uint32_t address) {
            auto line = lines.find(address);
            return line == lines.end() ? disasm8051::ListingLine::Kind::Label : line->second.kind;
        };
        constexpr auto kInstruction = disasm8051::ListingLine::Kind::Instruction;

        std::vector<uint32_t> starts = functionStarts(map);
        for (const auto& module : map.loader.m_moduleLineRecords)
            for (const CLineInfoInMapFormat& record : module->m_lines)
                if (record.m_nKind == kLineSource) starts.push_back(record.m_dwAddress);
        for (uint32_t start : starts) {
            if (start >= intelhex::kImageSize || !image->present[start]) continue;
            EXPECT_EQ(kindAt(start), kInstruction) << "code at " << std::hex << start;
            ++places;
        }

        for (const auto& [name, bytes] : valueBytes) {
            const SymbolInfo* helper = map.table.LookupSymbol(name, kSelectCode);
            for (const auto& [call, line] : lines) {
                if (!helper || kindAt(call) != kInstruction ||
                    calledAddress(*image, call) != helper->m_dwAddress)
                    continue;
                SCOPED_TRACE("switch at " + line.text);
                uint32_t at = call + uint32_t(line.text.find(' ')) / 2;
                while (at + 4 <= intelhex::kImageSize &&
                       (image->bytes[at] | image->bytes[at + 1])) {
                    EXPECT_EQ(kindAt(image->bytes[at] << 8 | image->bytes[at + 1]), kInstruction);
                    at += 2 + bytes;
                }
                ASSERT_LE(at + 4, intelhex::kImageSize);
                EXPECT_EQ(kindAt(image->bytes[at + 2] << 8 | image->bytes[at + 3]), kInstruction);
                // Data lines from the call up to the default's address, and
                // the next line begins after it.
                auto row = lines.upper_bound(call);
                for (; row != lines.end() && row->first < at + 4; ++row)
                    EXPECT_EQ(row->second.kind, disasm8051::ListingLine::Kind::Data)
                        << row->second.text;
                EXPECT_TRUE(row == lines.end() || row->first == at + 4);
                ++cases;
            }
        }
    }
    EXPECT_GT(places, 0u);
    std::printf("%zu code places, %zu case tables\n", places, cases);
}

} // namespace
