/*
 * Reads a real project's own files before any open, to tell whether Open can give it its debug
 * information whole. It also copies projects into writable folders, appends empty symbol tables to
 * C listings that lack one, and tallies covered and passed-by cases. ReadRealProjectFacts fills
 * the facts in order: project file, map path, image, listings, then map text and image bytes
 * against the map's code segments. It returns early once a fact makes the later ones meaningless.
 * ForEachProjectWholeWithTables runs the check only where those facts allow and records each other
 * project with WhyNotWhole's reason.
 */
#include "real_projects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "code_pages.h"
#include "intel_hex.h"
#include "listing_reader.h"
#include "map_code_segments.h"
#include "map_loader.h"
#include "path_resolver.h"
#include "project_image.h"
#include "project_messages.h"
#include "project_modules.h"
#include "regular_file.h"
#include "test_support.h"
#include "text_loader.h"

namespace debuginfo_test {

namespace {

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

} // namespace

// Tests the facts in the order they were read, so the first failing one is the reason given; a
// project with no map reports "never built" even though its image was never compared.
std::string RealProjectFacts::WhyNotWhole() const {
    if (!read) return "its project file cannot be read";
    if (mapPath.empty()) return "never built: it has no map";
    if (failedLink) return "its link failed: " + mapPath + " is the linker's error log";
    if (imagePath.empty()) return "it has no image";
    if (!imageIsMapsBuild) return "its image is another build: " + imageDifference;
    if (!listingsFound) return "a listing of a C module is missing";
    if (!listingsWithTables) return "its C listings lack the symbol table";
    return std::string();
}

RealProjectFacts ReadRealProjectFacts(const std::string& project) {
    RealProjectFacts facts;
    facts.project = project;
    // ReadProjectFile signals success with 1; on any other result every later field keeps its
    // default.
    facts.read = ReadProjectFile(project, facts.settings) == 1;
    if (!facts.read) return facts;
    const ProjectSettings& settings = facts.settings;
    facts.mapPath = ProjectMapPath(settings);
    const ProjectImage image = LocateProjectImage(settings);
    if (platform::FileExists(image.m_strPath)) facts.imagePath = image.m_strPath;

    CFileStruct files;
    // If the group files cannot be read, no listing is checked and both listing flags stay true.
    if (ReadProjectGroupFiles(project, files) == 1)
        for (const ProjectModule& module : FindProjectModules(settings, files)) {
            if (module.m_kind != ModuleKind::C) continue;
            const std::string listing = ModuleListingPath(settings, module);
            if (!platform::FileExists(listing)) {
                facts.listingsFound = false;
                continue;
            }
            // A missing listing leaves this flag as it is, and once one listing lacks the table
            // rule the && keeps it false for good.
            facts.listingsWithTables =
                facts.listingsWithTables && Contains(ReadWholeFile(listing), kListingTableRule);
        }

    if (facts.mapPath.empty()) return facts;
    const std::string mapText = ReadWholeFile(facts.mapPath);
    // Only a map with the error and without any memory map counts as a failed link, so a linked
    // map that mentions a fatal error still counts as built.
    facts.failedLink = Contains(mapText, "FATAL ERROR") && !Contains(mapText, "MAP OF MODULE");
    if (facts.failedLink || facts.imagePath.empty()) return facts;
    const MapLoader map(facts.mapPath);
    auto bytes = std::make_unique<intelhex::Image>();
    // An image that cannot be read leaves imageIsMapsBuild false, with the reader's explanation in
    // imageDifference.
    if (!intelhex::readFile(facts.imagePath, *bytes, facts.imageDifference)) return facts;
    bool leftOut = false;
    const std::vector<CodeSegment> segments = ReadCodeSegments(map, &leftOut);
    facts.imageIsMapsBuild =
        ImageMatchesCodeSegments(*bytes, segments, facts.mapPath, facts.imageDifference, leftOut);
    return facts;
}

size_t AppendEmptySymbolTables(const std::string& project) {
    ProjectSettings settings;
    CFileStruct files;
    if (!ReadProjectFile(project, settings) || !ReadProjectGroupFiles(project, files)) return 0;
    size_t appended = 0;
    for (const ProjectModule& module : FindProjectModules(settings, files)) {
        if (module.m_kind != ModuleKind::C) continue;
        const std::string listing = ModuleListingPath(settings, module);
        if (!platform::FileExists(listing)) continue;
        const std::string text = ReadWholeFile(listing);
        if (Contains(text, kListingTableRule)) continue;
        // The table uses the listing's own line ending: CRLF if any CRLF appears, otherwise LF.
        const std::string end = Contains(text, "\r\n") ? "\r\n" : "\n";
        // Binary append mode keeps the endings as chosen; after the heading and rule come two
        // empty lines and the end marker, which forms a table with no symbols.
        std::ofstream(listing, std::ios::binary | std::ios::app)
            << end << "NAME                                    CLASS   MSPACE  TYPE    OFFSET  SIZE"
            << end << kListingTableRule << end << end << end << kListingTableEnd
            << "   STATIC OVERLAYABLE" << end;
        ++appended;
    }
    return appended;
}

std::string CopyProject(const std::string& project, const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(project).parent_path();
    CopyFolder(folder.string(), to);
    // The returned path keeps the project file's place inside its folder, e.g. /p/x.uv2 copied to
    // /t gives /t/x.uv2.
    return (fs::path(to) / fs::relative(project, folder)).string();
}

std::string CopyWithSymbolTables(const std::string& project, const std::string& to) {
    const std::string copy = CopyProject(project, to);
    AppendEmptySymbolTables(copy);
    return copy;
}

std::vector<std::string> CopyFolderWithSymbolTables(const std::string& folder,
                                                    const std::string& to) {
    CopyFolder(folder, to);
    // Project files are matched by a case-insensitive .uv2 ending at any depth, then sorted so
    // each run sees them in the same order.
    std::vector<std::string> projects = FilesWithExtensions(to, {".uv2"});
    std::sort(projects.begin(), projects.end());
    for (const std::string& project : projects)
        AppendEmptySymbolTables(project);
    return projects;
}

void ForEachProjectWholeWithTables(
    CaseTally& tally,
    const std::function<void(const std::string& project, const RealProjectFacts& facts)>& check) {
    for (const std::string& project : RealProjectFiles()) {
        SCOPED_TRACE(project);
        const RealProjectFacts facts = ReadRealProjectFacts(project);
        if (!facts.OpensWholeWithTables()) {
            tally.Skipped(project, facts.WhyNotWhole());
            continue;
        }
        check(project, facts);
        tally.Covered();
    }
}

std::string NoMapMessage(const ProjectSettings& settings) {
    const std::string base = settings.m_strLstDir + settings.m_strOutName;
    const std::string m51 =
        platform::ResolvePathForDisplay(settings.m_strProjectDir, base + ".M51");
    const std::string map =
        platform::ResolvePathForDisplay(settings.m_strProjectDir, base + ".MAP");
    return std::string(kNoMapText) + "\nNeither " + platform::DisplayText(m51) + " nor " +
           platform::DisplayText(map) + " exists.";
}

std::vector<std::string> RealProjectFiles() {
    std::vector<std::string> projects;
    for (const std::string& folder : KeilProjectFolders())
        for (std::string& project : FilesWithExtensions(folder, {".uv2"}))
            projects.push_back(std::move(project));
    std::sort(projects.begin(), projects.end());
    return projects;
}

void CaseTally::Skipped(const std::string& project, const std::string& why) {
    // A project passed by twice keeps only its last reason.
    m_skipped[project] = why;
}

CaseTally::~CaseTally() {
    std::printf("%s: %zu covered, %zu passed by\n", m_what.c_str(), m_covered, m_skipped.size());
    for (const auto& [project, why] : m_skipped)
        std::printf("  passed by %s: %s\n", project.c_str(), why.c_str());
    // The failure depends only on m_covered, so a tally with no cases at all also fails.
    if (m_covered == 0) ADD_FAILURE() << m_what << ": every case was passed by";
}

} // namespace debuginfo_test
