// The image of every real project beside the repository: it holds the bytes
// its map places, and when it is missing from its output folder Open says
// which file it looked for, and takes an image of the same name beside the
// project only when it is this build's.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "loaded_model.h"
#include "loader_fakes.h"
#include "map_code_segments.h"
#include "message_service.h"
#include "opened_project.h"
#include "path_resolver.h"
#include "project_image.h"
#include "real_projects.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The code size the map's summary line reports ("Program Size: data=52.0
// xdata=0 code=2180", an extended map's "const=132 code=625" counting both);
// -1 without one.
long ReportedCodeSize(const std::string& mapText) {
    const size_t line = mapText.find("Program Size:");
    if (line == std::string::npos) return -1;
    const std::string summary = mapText.substr(line, mapText.find('\n', line) - line);
    long size = 0;
    for (const char* key : {" const=", " code="}) {
        const size_t at = summary.find(key);
        if (at != std::string::npos)
            size += std::strtol(summary.c_str() + at + std::strlen(key), nullptr, 10);
    }
    return size;
}

// Whether the image holds a byte at every address of the first range the
// text names ("0x1CE6-0x21D7" or "0x0800"), or at none of them.
bool ImageHoldsRange(const intelhex::Image& image, const std::string& text, bool every) {
    const size_t at = text.find("0x");
    if (at == std::string::npos) return false;
    char* end = nullptr;
    const unsigned long first = std::strtoul(text.c_str() + at + 2, &end, 16);
    unsigned long last = first;
    if (std::strncmp(end, "-0x", 3) == 0) last = std::strtoul(end + 3, nullptr, 16);
    for (unsigned long a = first; a <= last && a < intelhex::kImageSize; ++a)
        if (image.present[a] != every) return false;
    return last < intelhex::kImageSize;
}

struct OpenResult {
    bool loaded = false;
    std::vector<std::string> messages;
    bool disassembled = false; // Open went on to the image's disassembly
};

OpenResult Open(const std::string& project, const std::string& scratch,
                platform::MessageAnswer first = platform::MessageAnswer::Ok) {
    const debuginfo_test::OpenedProject opened(
        project, scratch, {first, platform::MessageAnswer::Ok, platform::MessageAnswer::No});
    return {opened.m_session.loaded, opened.Messages(), opened.Disassembled()};
}

} // namespace

// The comparison against what the files say: an image of exactly the size
// its map reports is its build; where one is not, the image holds nothing (or
// something) where the comparison says so.
TEST(KeilProjectImages, EachImageHoldsTheBytesItsMapPlacesAndNoOther) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::CaseTally tally("images compared with their maps");
    size_t builds = 0;
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(project);
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(project);
        if (!facts.Built() || facts.imagePath.empty()) {
            tally.Skipped(project, facts.WhyNotWhole());
            continue;
        }
        const ProjectImage image = LocateProjectImage(facts.settings);
        EXPECT_FALSE(image.IsSubstitute());
        const MapLoader map(facts.mapPath);
        ASSERT_TRUE(map.m_bFileOpen);
        auto bytes = std::make_unique<intelhex::Image>();
        std::string why;
        ASSERT_TRUE(intelhex::readFile(image.m_strPath, *bytes, why)) << why;
        const bool matches = ImageMatchesCodeSegments(*bytes, ReadCodeSegments(map), "", why);
        const long size = ReportedCodeSize(map.m_strText);
        if (size >= 0 && size_t(size) == bytes->present.count()) {
            EXPECT_TRUE(matches) << why;
        }
        if (!matches) {
            const bool holdsNothing =
                why.find(", where the image holds nothing") != std::string::npos;
            EXPECT_TRUE(holdsNothing || why.find("the image holds bytes at ") == 0) << why;
            EXPECT_TRUE(ImageHoldsRange(*bytes, why, !holdsNothing)) << why;
        }
        builds += matches;
        tally.Covered();
    }
    EXPECT_GT(builds, 0u);
}

// Projects whose output folder is not the project folder, copied: the image
// removed from the output folder, then a same-named image put beside the
// project, first another build's (one byte more than the map places), then
// the right one.
TEST(KeilProjectImages, AMissingImageIsNamedAndOnlyThisBuildsImageTakesItsPlace) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::TempFolder scratch;
    debuginfo_test::CaseTally tally("projects whose image is taken away");
    for (const std::string& original : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(original);
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(original);
        const ProjectSettings& settings = facts.settings;
        const std::string outputFolder =
            platform::ResolvePath(settings.m_strProjectDir, settings.m_strOutDir);
        if (!facts.Built() || !facts.imageIsMapsBuild) {
            tally.Skipped(original, facts.WhyNotWhole());
            continue;
        }
        if (outputFolder.empty() || fs::equivalent(outputFolder, settings.m_strProjectDir)) {
            tally.Skipped(original, "its image lies in the project's folder");
            continue;
        }

        const std::string project = debuginfo_test::CopyProject(
            original, scratch.Path("copy" + std::to_string(tally.CoveredCount())));
        const std::string projectDir = fs::path(project).parent_path().string();
        const std::string named = platform::ResolvePath(projectDir, settings.m_strOutDir) + "/" +
                                  settings.m_strOutName + ".hex";
        const std::string beside = projectDir + "/" + settings.m_strOutName + ".hex";
        const OpenResult untouched = Open(project, scratch.Root());

        const std::string right = debuginfo_test::ReadWholeFile(named);
        auto image = std::make_unique<intelhex::Image>();
        std::string why;
        ASSERT_TRUE(intelhex::parseText(right, *image, why)) << why;
        fs::remove(named);
        fs::remove(beside);
        EXPECT_EQ(Open(project, scratch.Root()).messages,
                  (std::vector<std::string>{"Disassembler failed: corvex: " + named +
                                            ": cannot open: No such file or directory\n"
                                            "Stop Project Loading."}));

        unsigned free = 0;
        while (free < intelhex::kImageSize && image->present[free])
            ++free;
        ASSERT_LT(free, intelhex::kImageSize);
        std::ofstream(beside) << debuginfo_test::HexRecord(free, {0x22}) << right;
        char where[8];
        std::snprintf(where, sizeof where, "0x%04X", free);
        const OpenResult other = Open(project, scratch.Root());
        EXPECT_FALSE(other.loaded);
        ASSERT_EQ(other.messages.size(), 1u);
        const std::string stop =
            "The project's image " + named + " does not exist. The image of that name found at " +
            beside + " is not this build's: the image holds bytes at " + where + ", where the map ";
        EXPECT_EQ(other.messages[0].rfind(stop, 0), 0u) << other.messages[0];
        EXPECT_NE(other.messages[0].find(" places no code.\nStop Project Loading."),
                  std::string::npos);

        std::ofstream(beside) << right;
        const OpenResult taken = Open(project, scratch.Root());
        EXPECT_EQ(taken.loaded, untouched.loaded);
        EXPECT_EQ(taken.messages, untouched.messages);
        tally.Covered();
    }
}

// Each project with the image of the next one copied over its own: Open names
// the image, the map and the first address where they differ, and goes on
// with that image only when the user says Yes.
TEST(KeilProjectImages, AnotherProjectsImageIsNamedAndTakenOnlyOnYes) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    // Projects built, with the image of that build.
    std::vector<debuginfo_test::RealProjectFacts> projects;
    debuginfo_test::CaseTally tally("projects given another project's image");
    for (const std::string& project : debuginfo_test::RealProjectFiles()) {
        debuginfo_test::RealProjectFacts facts = debuginfo_test::ReadRealProjectFacts(project);
        if (facts.Built() && facts.imageIsMapsBuild)
            projects.push_back(std::move(facts));
        else
            tally.Skipped(project, facts.WhyNotWhole());
    }
    if (projects.size() < 2) GTEST_SKIP() << "fewer than two real projects with their builds";
    debuginfo_test::TempFolder scratch;
    for (size_t i = 0; i < projects.size(); ++i) {
        const std::string& original = projects[i].project;
        SCOPED_TRACE(original);
        ProjectSettings settings = projects[i].settings;
        const std::string foreign =
            debuginfo_test::ReadWholeFile(projects[(i + 1) % projects.size()].imagePath);
        auto image = std::make_unique<intelhex::Image>();
        std::string why;
        ASSERT_TRUE(intelhex::parseText(foreign, *image, why)) << why;
        std::bitset<intelhex::kImageSize> code;
        for (const CodeSegment& segment : ReadCodeSegments(MapLoader(projects[i].mapPath)))
            for (uint32_t a = segment.m_dwStart; a - segment.m_dwStart < segment.m_dwLength; ++a)
                code.set(a);
        uint32_t first = 0;
        while (first < intelhex::kImageSize && code[first] == image->present[first])
            ++first;
        if (first == intelhex::kImageSize) { // the same addresses: nothing tells them apart
            tally.Skipped(original, "the next project's image holds the same addresses");
            continue;
        }

        const std::string project =
            debuginfo_test::CopyProject(original, scratch.Path("copy" + std::to_string(i)));
        ASSERT_TRUE(ReadProjectFile(project, settings));
        const std::string named = LocateProjectImage(settings).m_strPath;
        debuginfo_test::WriteWholeFile(named, foreign);
        char where[16];
        std::snprintf(where, sizeof where, " at 0x%04X", unsigned(first));
        for (auto answer : {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
            const OpenResult opened = Open(project, scratch.Root(), answer);
            ASSERT_FALSE(opened.messages.empty());
            const std::string& question = opened.messages[0];
            EXPECT_EQ(question.rfind("The image " + named + " is not the build the map ", 0), 0u)
                << question;
            EXPECT_NE(question.find(platform::FileNameOf(projects[i].mapPath)), std::string::npos);
            EXPECT_NE(question.find(where), std::string::npos) << question;
            EXPECT_EQ(opened.disassembled, answer == platform::MessageAnswer::Yes);
            if (answer == platform::MessageAnswer::No) {
                EXPECT_FALSE(opened.loaded);
                EXPECT_EQ(opened.messages.size(), 1u);
            }
        }
        tally.Covered();
    }
}
