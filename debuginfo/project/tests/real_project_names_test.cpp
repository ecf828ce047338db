// The names a real project gives its files, and the files Open finds for
// them: a file named exactly as the project writes it wins over one whose
// name differs only in case; a name written in another code page finds the
// file of its UTF-8 name, and one not found is named in UTF-8.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "code_pages.h"
#include "loaded_model.h"
#include "path_resolver.h"
#include "project_file.h"
#include "project_messages.h"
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

// A real project given symbol tables, opened whole from one copy, and a
// second copy of it to alter; its modules.
struct WholeAndCopy {
    debuginfo_test::LoadedModel whole;
    std::vector<ProjectModule> modules;
    std::string wholeRoot;
    std::string root;
    std::string project; // of the second copy
    // The second copy's file in place of the first's `path`.
    std::string InCopy(const std::string& path) const {
        return (fs::path(root) / fs::relative(path, wholeRoot)).string();
    }
};

WholeAndCopy OpenWholeAndCopy(const std::string& original,
                              const debuginfo_test::RealProjectFacts& facts,
                              const debuginfo_test::TempFolder& scratch, const std::string& name) {
    WholeAndCopy c;
    c.wholeRoot = scratch.Path("whole-" + name);
    c.whole = debuginfo_test::OpenAndRead(
        debuginfo_test::CopyWithSymbolTables(original, c.wholeRoot), scratch.Root());
    CFileStruct files;
    EXPECT_EQ(ReadProjectGroupFiles(original, files), 1);
    c.modules = FindProjectModules(facts.settings, files);
    c.root = scratch.Path(name);
    c.project = debuginfo_test::CopyWithSymbolTables(original, c.root);
    return c;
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
    debuginfo_test::ForEachProjectWholeWithTables(
        tally, [&](const std::string& original, const debuginfo_test::RealProjectFacts& facts) {
            const WholeAndCopy c = OpenWholeAndCopy(original, facts, scratch,
                                                    "near" + std::to_string(tally.CoveredCount()));
            const debuginfo_test::LoadedModel& whole = c.whole;
            ASSERT_TRUE(whole.loaded);
            const ProjectSettings& settings = facts.settings;
            const std::string mapKind = platform::ToUpperKey(platform::ExtensionOf(whole.mapPath));
            planted += PlantNearName(c.InCopy(whole.mapPath), settings.m_strOutName + mapKind,
                                     "another build's map\n");
            planted += PlantNearName(c.InCopy(whole.imagePath), settings.m_strOutName + ".hex",
                                     "another build's image\n");
            for (const ProjectModule& module : c.modules) {
                if (!whole.listings.count(module.m_strModuleName)) continue;
                planted +=
                    PlantNearName(c.InCopy(whole.listings.at(module.m_strModuleName)),
                                  module.m_strFileBase + ".lst", "another build's listing\n");
                planted += PlantNearName(c.InCopy(whole.sourcePaths.at(module.m_strSourceName)),
                                         platform::FileNameOf(module.m_strSourcePath),
                                         "another build's source\n");
            }

            const debuginfo_test::LoadedModel got =
                debuginfo_test::OpenAndRead(c.project, scratch.Root());
            ASSERT_TRUE(got.loaded) << ::testing::PrintToString(got.messages);
            debuginfo_test::ExpectSameModel(got, whole);
            EXPECT_EQ(got.messages.size(), whole.messages.size());
            EXPECT_EQ(got.mapPath, c.InCopy(whole.mapPath));
            EXPECT_EQ(got.imagePath, c.InCopy(whole.imagePath));
            for (const auto& [module, listing] : whole.listings)
                EXPECT_EQ(got.listings.at(module), c.InCopy(listing));
            for (const auto& [file, source] : whole.sourcePaths)
                EXPECT_EQ(got.sourcePaths.at(file), c.InCopy(source));
        });
    EXPECT_GT(planted, 0u);
}

namespace {

// "温度" as a project file saved on a Chinese Windows writes it (GBK), and as
// a Linux checkout names the file (UTF-8).
const std::string kGbk = "\xCE\xC2\xB6\xC8";
const std::string kUtf8 = "\xE6\xB8\xA9\xE5\xBA\xA6";

void Rename(const std::string& path, const std::string& name) {
    fs::rename(path, platform::JoinPath(platform::DirectoryOf(path), name));
}

// `model` with the source file `from` ("MAIN.C") named `to` everywhere.
debuginfo_test::LoadedModel Renamed(debuginfo_test::LoadedModel model, const std::string& from,
                                    const std::string& to) {
    auto rename = [&](std::string& key) {
        if (key == from || key.rfind(from + ":", 0) == 0) key.replace(0, from.size(), to);
    };
    for (auto& [module, source] : model.moduleSources)
        rename(source);
    for (auto& [address, line] : model.lineOfAddress)
        rename(line);
    auto sourceLines = std::move(model.sourceLines);
    for (auto& [file, lines] : sourceLines) {
        std::string key = file;
        rename(key);
        model.sourceLines[key] = std::move(lines);
    }
    auto instructions = std::move(model.instructions);
    for (auto& [position, attached] : instructions) {
        std::string key = position;
        rename(key);
        model.instructions[key] = std::move(attached);
    }
    return model;
}

} // namespace

// Each built project with its build's image, given symbol tables, as a
// Chinese Windows writes it: its first C module's file and the output name
// in GBK, the files named in UTF-8. Open finds the source, listing, map and
// image and loads what the project gave; a file taken away is named in
// UTF-8, where it was looked for.
TEST(RealProjectNames, NamesWrittenInGbkFindTheirFilesAndMissingOnesAreNamedInUtf8) {
    if (debuginfo_test::KeilProjectFolders().empty())
        GTEST_SKIP() << debuginfo_test::KeilFixturesAbsentMessage();
    debuginfo_test::TempFolder scratch;
    debuginfo_test::CaseTally tally("projects written on a Chinese Windows");
    debuginfo_test::ForEachProjectWholeWithTables(
        tally, [&](const std::string& original, const debuginfo_test::RealProjectFacts& facts) {
            const WholeAndCopy c = OpenWholeAndCopy(original, facts, scratch,
                                                    "gbk" + std::to_string(tally.CoveredCount()));
            const debuginfo_test::LoadedModel& whole = c.whole;
            ASSERT_TRUE(whole.loaded);
            const ProjectSettings& settings = facts.settings;
            const ProjectModule* renamed = nullptr;
            for (const ProjectModule& module : c.modules)
                if (!renamed && module.m_kind == ModuleKind::C &&
                    whole.listings.count(module.m_strModuleName))
                    renamed = &module;
            ASSERT_NE(renamed, nullptr);
            const std::string written = platform::FileNameOf(renamed->m_strSourcePath);
            const std::string source = c.InCopy(whole.sourcePaths.at(renamed->m_strSourceName));
            Rename(source, kUtf8 + platform::FileNameOf(source));
            const std::string listing = c.InCopy(whole.listings.at(renamed->m_strModuleName));
            Rename(listing, kUtf8 + platform::FileNameOf(listing));
            Rename(c.InCopy(whole.mapPath), kUtf8 + platform::FileNameOf(whole.mapPath));
            Rename(c.InCopy(whole.imagePath), kUtf8 + platform::FileNameOf(whole.imagePath));
            std::string text;
            for (const debuginfo_test::TextSpan& line :
                 debuginfo_test::SpansOf(debuginfo_test::ReadWholeFile(c.project))) {
                std::string edited = line.text;
                for (const std::string& name : {written, settings.m_strOutName}) {
                    const bool ours = name == written ? edited.find("File ") != std::string::npos
                                                      : edited.find("OutName") != std::string::npos;
                    for (size_t at = edited.find(name); ours && at != std::string::npos;
                         at = edited.find(name, at + kGbk.size() + name.size()))
                        if (at > 0 && std::string("\\<(").find(edited[at - 1]) != std::string::npos)
                            edited.insert(at, kGbk);
                }
                text += edited + "\r\n";
            }
            debuginfo_test::WriteWholeFile(c.project, text);

            const debuginfo_test::LoadedModel got =
                debuginfo_test::OpenAndRead(c.project, scratch.Root());
            ASSERT_TRUE(got.loaded) << ::testing::PrintToString(got.messages);
            const std::string from = renamed->m_strSourceName;
            const std::string to = kUtf8 + from;
            debuginfo_test::ExpectSameModel(got, Renamed(whole, from, to));
            EXPECT_EQ(got.sourcePaths.at(to),
                      platform::JoinPath(platform::DirectoryOf(source),
                                         kUtf8 + platform::FileNameOf(source)));
            EXPECT_EQ(got.messages.size(), whole.messages.size());

            // The source taken away, then the map: each is named where it was
            // looked for, in UTF-8.
            fs::remove(platform::JoinPath(platform::DirectoryOf(source),
                                          kUtf8 + platform::FileNameOf(source)));
            const std::vector<std::string> noSource =
                debuginfo_test::OpenAndRead(c.project, scratch.Root()).messages;
            ASSERT_FALSE(noSource.empty());
            EXPECT_EQ(noSource[0], FillFormat(kCannotFindFileFormat,
                                              {platform::JoinPath(platform::DirectoryOf(source),
                                                                  kUtf8 + written)}));
            fs::remove(platform::JoinPath(platform::DirectoryOf(c.InCopy(whole.mapPath)),
                                          kUtf8 + platform::FileNameOf(whole.mapPath)));
            const std::vector<std::string> noMap =
                debuginfo_test::OpenAndRead(c.project, scratch.Root()).messages;
            ASSERT_FALSE(noMap.empty());
            EXPECT_EQ(noMap[0].rfind(std::string(kNoMapText) + "\nNeither ", 0), 0u) << noMap[0];
            EXPECT_NE(noMap[0].find("/" + kUtf8 + settings.m_strOutName + ".M51 nor "),
                      std::string::npos)
                << noMap[0];
            for (const std::vector<std::string>* messages : {&noSource, &noMap})
                for (const std::string& message : *messages)
                    EXPECT_TRUE(platform::IsUtf8(message)) << message;
        });
}
