// Which file holds each line record of a C module. The compiler numbers the
// lines of a function in the file that defines it: a function whose body
// stands in a file the module includes (a header with code, a ".c" or ".mcu"
// included into the module) has its records numbered in that file's lines,
// not in the module's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "line_records.h"
#include "source_check.h"
#include "symbol_records.h"
#include "symbol_table.h"
#include "text_loader.h"

// The upper-case names of the functions `lines` define (a name followed by
// its parameter list and a body), in a text with comments, strings and
// preprocessor lines.
std::vector<std::string> DefinedFunctions(const std::vector<std::string_view>& lines);

// The file names of the "#include" lines of `lines`, as written.
std::vector<std::string> IncludedNames(const std::vector<std::string_view>& lines);

// A file an "#include" names, looked for beside the file that includes it.
struct IncludedFile {
    std::shared_ptr<Loader> m_pLoader; // null when it cannot be used
    std::string m_strKey;              // upper-case name of its positions ("KEY.H")
    std::string m_strWhyNot;           // why a file that is there cannot be used
};
// Finds the file `name` included by a file in `folder`.
using IncludeFinder =
    std::function<IncludedFile(const std::string& name, const std::string& folder)>;

// The record index's file: an index into RecordFiles::m_files, or none.
constexpr int kNoLineFile = -1;

struct RecordFiles {
    // The files records stand in; the module's own file first.
    std::vector<std::shared_ptr<Loader>> m_files;
    std::vector<std::string> m_keys; // each file's upper-case name
    // One entry per record of the module (only source lines count).
    std::vector<int> m_fileOfRecord;
    // One text per function whose file could not be told or found.
    std::vector<std::string> m_unplaced;

    // Whether any record stands elsewhere than in the module's own file.
    bool Moved() const;
};

// Gives each source-line record of `module` the file that holds it. A
// function the module's own text (`ownLines`, as its listing shows them, or
// the file's when the listing shows none) defines stays in the module's file,
// as do records outside functions and functions whose name the map does not
// tell. Any other function goes to the one file among those the module
// includes (found through `find`, and the files they include) that defines
// it, when each of its records stands on a line of that file that holds
// code; else its records get no file and `m_unplaced` names it with the
// files that could not be found.
RecordFiles PlaceModuleLines(const CLineInfoInModule& module, const std::shared_ptr<Loader>& source,
                             const std::string& sourceKey,
                             const std::vector<ListedSourceLine>& ownLines,
                             const CSymbolTable& table, const CSymbolDatabase* database,
                             const IncludeFinder& find);

// Moves the source positions the map reader gave the module's records (in
// `sourceKey`'s file) to the files that hold them; a record without a file
// keeps none. Nothing changes when no record moved.
void PlaceLinePositions(const CLineInfoInModule& module, const RecordFiles& files,
                        CSymbolTable& table);
