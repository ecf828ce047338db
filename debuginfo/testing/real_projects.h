// What the files of a real project say about it, read before a test opens
// it, so that a test over every real project expects of each one what its
// own files allow: whether it was ever built, whether its image is the build
// its map describes, whether its listings carry the symbol table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "project_file.h"

namespace debuginfo_test {

struct RealProjectFacts {
    std::string project; // the project file
    ProjectSettings settings;
    bool read = false;       // the project file was read
    std::string mapPath;     // the map Open reads; empty when there is none
    bool failedLink = false; // that map is a failed link's log ("FATAL ERROR", no memory map)
    std::string imagePath;   // the image Open takes; empty when it does not exist
    // The image holds the bytes the map places and no other; otherwise
    // `imageDifference` says where they first differ.
    bool imageIsMapsBuild = false;
    std::string imageDifference;
    bool listingsFound = true;      // every C module's listing exists
    bool listingsWithTables = true; // and every one carries the symbol table

    // Linked: a map that holds a memory map.
    bool Built() const { return !mapPath.empty() && !failedLink; }
    // Open gives it its debug information without asking anything.
    bool OpensWhole() const {
        return Built() && imageIsMapsBuild && listingsFound && listingsWithTables;
    }
    // Built, with its build's image and every listing: it opens whole once
    // its listings are given symbol tables.
    bool OpensWholeWithTables() const { return Built() && imageIsMapsBuild && listingsFound; }
    // Why a test that needs `OpensWhole` passes it by, "" when it does not.
    std::string WhyNotWhole() const;
};

RealProjectFacts ReadRealProjectFacts(const std::string& project);

// What Open says of a project without a map: the two maps it looked for.
std::string NoMapMessage(const ProjectSettings& settings);

// Appends an empty symbol table (its heading and the line after it) to each
// C listing of the project that has none, as the compiler writes one for a
// module without symbols, so that a project built without the table opens
// whole. The project should be a copy. How many listings got one.
size_t AppendEmptySymbolTables(const std::string& project);

// Copies the folder of `project` to `to`, writable. The copy's project file.
std::string CopyProject(const std::string& project, const std::string& to);

// Copies the folder of `project` to `to` and appends empty symbol tables to
// the copy's listings. The copy's project file.
std::string CopyWithSymbolTables(const std::string& project, const std::string& to);

// Copies `folder` to `to` and appends empty symbol tables to the listings of
// every project in the copy. The copy's project files, sorted.
std::vector<std::string> CopyFolderWithSymbolTables(const std::string& folder,
                                                    const std::string& to);

// Every project file of the real projects, sorted.
std::vector<std::string> RealProjectFiles();

// The cases of a test over every real project: each one counts as covered
// or as passed by with its reason. The test fails when none was covered
// while some were there; the tally prints itself at the end.
class CaseTally {
public:
    explicit CaseTally(std::string what) : m_what(std::move(what)) {}
    ~CaseTally();
    void Covered() { ++m_covered; }
    void Skipped(const std::string& project, const std::string& why);
    size_t CoveredCount() const { return m_covered; }

private:
    std::string m_what;
    size_t m_covered = 0;
    std::map<std::string, std::string> m_skipped; // project -> why
};

// Runs `check` on each real project that opens whole once given symbol
// tables (`OpensWholeWithTables`), counting it covered in `tally`, and passes
// the others by with their reason.
void ForEachProjectWholeWithTables(
    CaseTally& tally,
    const std::function<void(const std::string& project, const RealProjectFacts& facts)>& check);

} // namespace debuginfo_test
