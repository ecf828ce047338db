// The assembly listings of every real project beside the repository, opened
// as the user opens it (a copy whose C listings lacking a symbol table get an
// empty one, which lets the projects built without one open fully): every
// byte of the image is shown by exactly one instruction row of each list, the
// map's functions and source lines begin rows of code, and its constant
// segments show as DB rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "code_flow_hints.h"
#include "intel_hex.h"
#include "loaded_model.h"
#include "loader_fakes.h"
#include "map_code_segments.h"
#include "message_service.h"
#include "opened_project.h"
#include "project_image.h"
#include "real_projects.h"
#include "shown_bytes.h"
#include "test_support.h"

using namespace debuginfo_test;

namespace {

// The bytes word of an instruction row: the first word after its bold address.
std::string BytesOfRow(const std::string& row) {
    const size_t at = row.find_first_not_of(' ', row.find("</b>") + 4);
    return row.substr(at, row.find(' ', at) - at);
}

// Checks the open project's listings; false when it did not open fully.
void CheckListings(const CProjectLoader& loader, const CListingModel& model) {
    auto image = std::make_unique<intelhex::Image>();
    std::string error;
    ASSERT_TRUE(intelhex::readFile(loader.m_strHexPath, *image, error)) << error;
    const DisasmLoader& disassembly = *loader.m_pDisasmLoader;

    // Each byte in exactly one row of the assembly-only list.
    std::vector<ShownBytes> rows;
    std::vector<uint32_t> rowAddresses;
    for (size_t row = 0; row < model.m_asmRows.size(); ++row) {
        const std::string& text = model.m_asmRows[row];
        rowAddresses.push_back(model.m_mapAsmRowToAddress.at(static_cast<int32_t>(row)));
        rows.push_back({rowAddresses.back(), uint32_t(BytesOfRow(text).size() / 2), text});
    }
    ExpectEachByteShownOnce(image->present, rows);
    // The mixed list holds the same instruction rows in the same order.
    std::vector<uint32_t> mixedAddresses;
    for (size_t row = 0; row < model.m_srcRows.size(); ++row)
        if (model.m_srcRowKinds[row] != kRowSource)
            mixedAddresses.push_back(model.m_mapSrcRowToAddress.at(static_cast<int32_t>(row)));
    EXPECT_EQ(mixedAddresses, rowAddresses);

    // Another build's image (taken when the user says so) need not hold the
    // map's code and constants where the map places them.
    const std::vector<CodeSegment> segments = ReadCodeSegments(*loader.m_pMapLoader);
    if (!ImageMatchesCodeSegments(*image, segments, loader.m_pMapLoader->m_strPath, error)) {
        std::printf("  %zu rows; another build's image: %s\n", rowAddresses.size(), error.c_str());
        return;
    }

    // The map's functions and source lines begin instruction rows.
    auto isCodeRow = [&](uint32_t address) {
        auto text = disassembly.m_mapInstructions.find(address);
        return model.m_mapAddressToAsmRow.count(address) &&
               text != disassembly.m_mapInstructions.end() && !IsDataText(text->second);
    };
    std::vector<uint32_t> starts;
    for (const auto& segment : g_pSymbolDatabase->m_listCode)
        if (segment->m_nKind == kSegmentCode && segment->m_dwLength != 0)
            starts.push_back(segment->m_dwStart);
    for (const auto& module : loader.m_pMapLoader->m_moduleLineRecords)
        for (const CLineInfoInMapFormat& record : module->m_lines)
            if (record.m_nKind == kLineSource) starts.push_back(record.m_dwAddress);
    for (uint32_t start : starts) {
        if (start < intelhex::kImageSize && image->present[start]) {
            EXPECT_TRUE(isCodeRow(start)) << "code at " << std::hex << start;
        }
    }

    // Every byte of a constant segment is in DB rows that begin in it.
    size_t constants = 0;
    for (const CodeSegment& segment : segments) {
        if (!IsConstantDataSegment(segment, starts) || !image->present[segment.m_dwStart]) continue;
        SCOPED_TRACE(segment.m_strName);
        ++constants;
        EXPECT_TRUE(model.m_mapAddressToAsmRow.count(segment.m_dwStart));
        for (uint32_t a = segment.m_dwStart; a < segment.m_dwStart + segment.m_dwLength; ++a) {
            if (model.m_mapAddressToAsmRow.count(a)) {
                EXPECT_TRUE(IsDataText(disassembly.m_mapInstructions.at(a)))
                    << std::hex << a << " " << disassembly.m_mapInstructions.at(a);
            }
        }
    }
    std::printf("  %zu rows, %zu code places, %zu constant segments\n", rowAddresses.size(),
                starts.size(), constants);
}

} // namespace

TEST(KeilListings, EveryImageByteIsInOneRowAndTheMapsCodeAndConstantsShowAsTheMapSays) {
    const std::vector<std::string> folders = KeilProjectFolders();
    if (folders.empty()) GTEST_SKIP() << KeilFixturesAbsentMessage();
    TempFolder scratch;
    CaseTally tally("projects whose listings show every image byte once");
    for (const std::string& folder : folders) {
        const std::string copy = scratch.Path(std::filesystem::path(folder).filename().string());
        for (const std::string& project : CopyFolderWithSymbolTables(folder, copy)) {
            SCOPED_TRACE(project);
            // Questions are answered Yes (another build's image is taken);
            // the offer to open the image alone is only posted.
            const OpenedProject opened(project, scratch.Root(), {});
            const std::string name = project.substr(scratch.Root().size() + 1);
            if (opened.Loaded()) {
                tally.Covered();
                std::printf("%s\n", name.c_str());
                CheckListings(opened.m_loader, g_ListingModel);
            } else {
                const std::vector<std::string> said = opened.Messages();
                tally.Skipped(name, "does not open: " + (said.empty() ? "no message" : said[0]));
            }
        }
    }
}
