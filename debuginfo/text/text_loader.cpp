/*
 * Loads project text files whole and cuts them into numbered lines. LoadSourceFile resolves a path
 * and reads it into a Loader, or AssignText takes text directly. SplitTextLines cuts m_strText
 * with SplitLines into TextLine records, which GetLineText and GetFirstLineRecord return by an
 * index from 0. AssignText clears the lines, so a new text must be split again. Failed loads set
 * g_bLoadError, which nothing here clears.
 */
#include "text_loader.h"

#include <algorithm>

#include "message_service.h"
#include "path_resolver.h"
#include "regular_file.h"

int g_bLoadError = 0;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        // The next CR or LF, or the text's end when there is none (npos is clamped to the size).
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // A CR followed by LF is one line end: in "a\r\nb" the first line ends at 1 and the next
        // starts at 3. The loop stops at the text's end, so a closing line end adds no empty line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
    return lines;
}

void Loader::AssignText(std::string name, std::string text) {
    m_strName = std::move(name);
    m_strPath.clear();
    m_strText = std::move(text);
    m_bFileOpen = true;
    m_lines.clear();
}

int LoadSourceFile(Loader& loader, const std::string& path, const std::string& baseDir) {
    // An exact match only: no resolving and no message.
    if (path == kUnloadedStartupSource) {
        g_bLoadError = 1;
        return 0;
    }
    const std::string resolved = platform::ResolvePath(baseDir, path);
    std::string text;
    std::string why;
    // A path that resolves to nothing counts as missing and is not read.
    const platform::FileReadStatus status = resolved.empty()
                                                ? platform::FileReadStatus::Missing
                                                : platform::ReadRegularFile(resolved, text, &why);
    if (status != platform::FileReadStatus::Read) {
        const bool missing = status == platform::FileReadStatus::Missing;
        // The path looked for, from the folder it was looked for in.
        const std::string shown = platform::ResolvePathForDisplay(baseDir, path);
        std::string message = missing ? kCannotFindFileFormat : kCannotReadFileFormat;
        const size_t name = message.find("%s");
        message.replace(name, 2, shown);
        // The reason goes into the second "%s", which is searched for after the inserted path, so
        // a "%s" inside the path itself is left alone.
        if (!missing) message.replace(message.find("%s", name + shown.size()), 2, why);
        platform::ShowMessage(message);
        g_bLoadError = 1;
        return 0;
    }
    loader.AssignText(platform::FileNameOf(path), std::move(text));
    // Set after AssignText, because AssignText clears the path.
    loader.m_strPath = resolved;
    return 1;
}

// Uses `path` as given, without resolving it, and shows no message on failure.
bool ReadTextFile(Loader& loader, const std::string& path) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) return false;
    loader.AssignText(platform::FileNameOf(path), std::move(bytes));
    loader.m_strPath = path;
    SplitTextLines(loader);
    return true;
}

int SplitTextLines(Loader& loader) {
    // Old lines are dropped first, so a 0 result never leaves stale lines behind.
    loader.m_lines.clear();
    if (!loader.m_bFileOpen || loader.m_strText.empty()) return 0;
    const std::vector<std::string_view> lines = SplitLines(loader.m_strText);
    loader.m_lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        loader.m_lines[i].m_nLine = static_cast<uint32_t>(i + 1);
        loader.m_lines[i].m_strText.assign(lines[i]);
    }
    return 1;
}

void CloseLoaderFile(Loader& loader) {
    loader.m_bFileOpen = false;
}

void FreeTextLines(Loader& loader) {
    loader.m_lines.clear();
    // Also releases the memory the lines held.
    loader.m_lines.shrink_to_fit();
}

const std::string* GetLineText(const Loader& loader, size_t index) {
    return index < loader.m_lines.size() ? &loader.m_lines[index].m_strText : nullptr;
}

TextFileLoader::TextFileLoader(const std::string& path, const std::string& baseDir) {
    // The text is split only when it loaded. A failed load leaves no lines and g_bLoadError set.
    if (LoadSourceFile(*this, path, baseDir)) SplitTextLines(*this);
}

int CreateSourceLoader(LSTLoader& listing, const std::string& path, const std::string& baseDir) {
    // Replaces any earlier source loader. The load's result is not checked here.
    listing.m_pSourceLoader = std::make_shared<Loader>();
    LoadSourceFile(*listing.m_pSourceLoader, path, baseDir);
    return 1;
}

FirstLineRecord GetFirstLineRecord(const LSTLoader& listing, size_t index) {
    FirstLineRecord record;
    record.pSource = listing.m_pSourceLoader.get();
    // pSource is kept even when the index is out of range.
    if (!record.pSource || index >= record.pSource->m_lines.size()) return record;
    record.pLine = &record.pSource->m_lines[index];
    if (!record.pLine->m_instructions.empty())
        record.pInstruction = &record.pLine->m_instructions.front();
    return record;
}
