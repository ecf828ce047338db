// The names a real project gives its files, and the files Open finds for
// them: a file named exactly as the project writes it wins over one whose
// name differs only in case.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "loaded_model.h"
#include "path_resolver.h"
#include "project_file.h"
#include "project_modules.h"
#include "real_projects.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// `name` with the case of every letter turned ("Main.c" gives "mAIN.C").
std::string TurnedCase(std::string name) {
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
    }
    return name;
}

// How many characters of `name` have the case they have in `written`.
size_t SameCase(const std::string& name, const std::string& written) {
    size_t same = 0;
    for (size_t i = 0; i < name.size() && i < written.size(); ++i)
        same += name[i] == written[i];
    return same;
}

// Puts beside `file` another file of its name in turned case, holding `text`,
// when the project's name for it, `written`, is nearer in case to the file's
// own name than to the turned one. Whether it did.
bool PlantNearName(const std::string& file, const std::string& written, const std::string& text) {
    const std::string name = platform::FileNameOf(file);
    const std::string turned = TurnedCase(name);
    if (turned == name || SameCase(name, written) <= SameCase(turned, written)) return false;
    std::ofstream(platform::JoinPath(platform::DirectoryOf(file), turned), std::ios::binary)
        << text;
    return true;
}

} // namespace

// Each built project with its build's image, given symbol tables, opened a
// second time with a file of another build beside each map, image, listing
// and source Open read, named the same but in other case: Open reads the
// same files and loads the same.
TEST(RealProjectNames, AFileNamedAsWrittenWinsOverOneThatDiffersInCase) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::TempFolder scratch;
    debuginfo_test::CaseTally tally("projects opened beside files of near names");
    size_t planted = 0;
    for (const std::string& original : debuginfo_test::RealProjectFiles()) {
        SCOPED_TRACE(original);
        const debuginfo_test::RealProjectFacts facts =
            debuginfo_test::ReadRealProjectFacts(original);
        if (!facts.Built() || !facts.imageIsMapsBuild || !facts.listingsFound) {
            tally.Skipped(original, facts.WhyNotWhole());
            continue;
        }
        const std::string number = std::to_string(tally.CoveredCount());
        const std::string wholeRoot = scratch.Path("whole" + number);
        const debuginfo_test::LoadedModel whole = debuginfo_test::OpenAndRead(
            debuginfo_test::CopyWithSymbolTables(original, wholeRoot), scratch.Root());
        ASSERT_TRUE(whole.loaded);

        const std::string nearRoot = scratch.Path("near" + number);
        const std::string project = debuginfo_test::CopyWithSymbolTables(original, nearRoot);
        auto inCopy = [&](const std::string& path) {
            return (fs::path(nearRoot) / fs::relative(path, wholeRoot)).string();
        };
        const ProjectSettings& settings = facts.settings;
        const std::string mapKind = platform::ToUpperKey(platform::ExtensionOf(whole.mapPath));
        planted += PlantNearName(inCopy(whole.mapPath), settings.m_strOutName + mapKind,
                                 "another build's map\n");
        planted += PlantNearName(inCopy(whole.imagePath), settings.m_strOutName + ".hex",
                                 "another build's image\n");
        CFileStruct files;
        ASSERT_EQ(ReadProjectGroupFiles(original, files), 1);
        for (const ProjectModule& module : FindProjectModules(settings, files)) {
            if (!whole.listings.count(module.m_strModuleName)) continue;
            planted += PlantNearName(inCopy(whole.listings.at(module.m_strModuleName)),
                                     module.m_strFileBase + ".lst", "another build's listing\n");
            planted += PlantNearName(inCopy(whole.sourcePaths.at(module.m_strSourceName)),
                                     platform::FileNameOf(module.m_strSourcePath),
                                     "another build's source\n");
        }

        const debuginfo_test::LoadedModel got =
            debuginfo_test::OpenAndRead(project, scratch.Root());
        ASSERT_TRUE(got.loaded) << ::testing::PrintToString(got.messages);
        debuginfo_test::ExpectSameModel(got, whole);
        EXPECT_EQ(got.messages.size(), whole.messages.size());
        EXPECT_EQ(got.mapPath, inCopy(whole.mapPath));
        EXPECT_EQ(got.imagePath, inCopy(whole.imagePath));
        for (const auto& [module, listing] : whole.listings)
            EXPECT_EQ(got.listings.at(module), inCopy(listing));
        for (const auto& [file, source] : whole.sourcePaths)
            EXPECT_EQ(got.sourcePaths.at(file), inCopy(source));
        tally.Covered();
    }
    EXPECT_GT(planted, 0u);
}
