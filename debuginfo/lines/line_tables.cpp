/*
 * Builds each module's line tables from the disassembly and the map's line records.
 * OrderInstructions sorts the instruction addresses and finds the image end. DropLinesPastImage
 * removes source records at or past an end address and marks the record before each dropped one.
 * BuildModuleLineEntries then walks a module's records, using FunctionStack to track open
 * functions and their code segments. From the next record, or the segment end, it derives each
 * source line's address range, and TakenSpans hands every instruction to the first line whose
 * range holds it.
 */
#include "line_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <iterator>
#include <map>
#include <vector>

namespace {

// A generated label is "L", four characters and ":", so six characters in all.
constexpr size_t kGeneratedLabelLength = 6; // "L0003:"

// Only ' ' separates words, so a tab stays inside a word; with fewer than index+1 words the result
// is empty, e.g. WordAt("L0003: 7401 MOV", 1) is "7401".
std::string_view WordAt(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t n = 0;; ++n) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos) return {};
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        if (n == index) return text.substr(pos, end - pos);
        pos = end;
    }
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct FunctionLevel {
    SymbolInfo* pSymbol = nullptr;
    const CSymbolStruct* pSegment = nullptr;
};

// The open functions of the walk.
class FunctionStack {
public:
    // Past kMaxFunctionDepth a start is only counted, so Top stays on the innermost followed level
    // while the count keeps later ends balanced.
    void Push(FunctionLevel level) {
        if (m_levels.size() < static_cast<size_t>(kMaxFunctionDepth))
            m_levels.push_back(level);
        else
            ++m_nUnfollowed;
    }
    // Counted unfollowed levels close before stored ones; a Pop on an empty stack does nothing,
    // which is how a stray end record is ignored.
    void Pop() {
        if (m_nUnfollowed > 0)
            --m_nUnfollowed;
        else if (!m_levels.empty())
            m_levels.pop_back();
    }
    bool Empty() const { return m_levels.empty(); }
    const FunctionLevel* Top() const { return m_levels.empty() ? nullptr : &m_levels.back(); }

private:
    std::vector<FunctionLevel> m_levels;
    size_t m_nUnfollowed = 0;
};

// The code segment of a function: the one that starts at the function's
// address, else the one that holds it (the linker may put shared code of the
// module in front of the function inside the same segment).
const CSymbolStruct* CodeSegmentOf(const CSymbolDatabase* database, uint32_t address) {
    // An exact start match wins even after a holder was found; the holder is the first segment
    // containing the address, tested as address - start < length so start + length cannot
    // overflow. E.g. start 0x100, length 0x20, address 0x110 gives that segment as holder.
    if (!database) return nullptr;
    const CSymbolStruct* holder = nullptr;
    for (const auto& segment : database->m_listCode) {
        if (segment->m_dwStart == address) return segment.get();
        if (!holder && segment->m_dwStart < address &&
            address - segment->m_dwStart < segment->m_dwLength)
            holder = segment.get();
    }
    return holder;
}

// The spans of the instruction order (by index) already given to a line of
// the module, kept disjoint and merged: a range visits only the indexes no
// earlier range took, so ranges that overlap cost no more than ranges that
// do not.
class TakenSpans {
public:
    // Calls `visit` (which answers false to stop) for each index of
    // [from, to) not yet taken, in order, and takes them all. False when
    // `visit` stopped.
    template <class Visit> bool Take(size_t from, size_t to, Visit visit) {
        // Trace with spans {2->5} and Take(0, 8): indexes 0 and 1 are visited, the span is erased,
        // at jumps to 5, then 5, 6 and 7 are visited, and {0->8} is stored.
        if (from >= to) return true;
        size_t low = from;
        size_t high = to;
        size_t at = from;
        auto span = m_spans.upper_bound(from);
        // A span starting before `from` is merged when it reaches or touches `from`.
        if (span != m_spans.begin() && std::prev(span)->second >= from) --span;
        // Spans starting at or before `to` (or before the current position when that lies past
        // `to`) are absorbed, so touching spans fuse into one.
        while (span != m_spans.end() && span->first <= std::max(at, to)) {
            for (; at < std::min(span->first, to); ++at)
                if (!visit(at)) return false;
            low = std::min(low, span->first);
            high = std::max(high, span->second);
            at = std::max(at, span->second);
            span = m_spans.erase(span);
        }
        for (; at < to; ++at)
            if (!visit(at)) return false;
        // When `visit` stops early nothing is stored, leaving the spans as they were apart from
        // those already erased.
        m_spans[low] = high;
        return true;
    }

private:
    // Kept disjoint: each Take replaces every span it meets with one merged span.
    std::map<size_t, size_t> m_spans; // first index -> the index after the span
};

} // namespace

// The first word is the instruction's bytes in hex, two digits per byte: "7401 MOV A,#1" gives 2;
// an odd digit count rounds down.
uint32_t InstructionSize(std::string_view text) {
    std::string_view word = WordAt(text, 0);
    if (word.size() == kGeneratedLabelLength && word.front() == 'L' &&
        word[kGeneratedLabelLength - 1] == ':')
        word = WordAt(text, 1);
    return static_cast<uint32_t>(word.size() / 2);
}

std::string LabelNameOf(std::string_view labelText) {
    // Cutting at '\r' keeps a trailing carriage return out of the name.
    std::string_view text = labelText.substr(0, labelText.find('\r'));
    return std::string(WordAt(text, 2));
}

InstructionOrder OrderInstructions(const AddressTextMap& instructions) {
    InstructionOrder order;
    order.m_addresses.reserve(instructions.size());
    for (const auto& instruction : instructions)
        order.m_addresses.push_back(instruction.first);
    std::sort(order.m_addresses.begin(), order.m_addresses.end());
    if (!order.m_addresses.empty()) {
        const uint32_t last = order.m_addresses.back();
        // A last instruction with no byte word still counts one byte; 64 bits keep 0xFFFFFFFF + 1
        // from wrapping. E.g. last at 0x1FFE with size 2 gives 0x2000.
        order.m_nEnd =
            uint64_t{last} + std::max<uint32_t>(1, InstructionSize(instructions.at(last)));
    }
    return order;
}

void DropLinesPastImage(MapLoader& map, CSymbolTable& table, uint64_t imageEnd) {
    for (const auto& module : map.m_moduleLineRecords) {
        std::deque<CLineInfoInMapFormat> kept;
        for (const CLineInfoInMapFormat& record : module->m_lines) {
            // Function start and end records are always kept, so FunctionStack's pushes and pops
            // stay balanced.
            if (record.m_nKind != kLineSource || record.m_dwAddress < imageEnd) {
                kept.push_back(record);
                continue;
            }
            char address[16];
            std::snprintf(address, sizeof address, "%04XH",
                          static_cast<unsigned>(record.m_dwAddress));
            map.m_faults.Refuse(record.m_nMapLine, "the address", address,
                                "lies past the end of the image");
            // Only a kept source record is marked; BuildModuleLineEntries then caps its range at
            // its own instruction instead of letting it reach past the dropped address.
            if (!kept.empty() && kept.back().m_nKind == kLineSource)
                kept.back().m_bNextRefused = true;
        }
        module->m_lines = std::move(kept);
    }
    table.DropPositionsFrom(imageEnd);
}

int BuildModuleLineEntries(const CLineInfoInModule* module, LSTLoader& listing,
                           const std::string& sourceFileName, const AddressTextMap& instructions,
                           const InstructionOrder& order, const AddressTextMap& labels,
                           CSymbolTable& table, const CSymbolDatabase* database,
                           const RecordFiles* files) {
    if (!module) return 0;
    const std::string keyPrefix = UpperCase(sourceFileName) + ":";
    Loader* source = listing.m_pSourceLoader.get();
    FunctionStack functions;
    TakenSpans taken;
    // The end of the last source range computed, so an assembler block's last line reaches at
    // least as far as the line before it.
    uint64_t previousEnd = 0;

    const auto& records = module->m_lines;
    for (size_t i = 0; i < records.size(); ++i) {
        const CLineInfoInMapFormat& record = records[i];
        // A start is pushed even without a symbol so its end record still pops the right level.
        if (record.m_nKind == kLineFunctionStart) {
            FunctionLevel level;
            level.pSymbol = table.SymbolAtAddress(record.m_dwAddress, kSelectCode);
            if (level.pSymbol) level.pSegment = CodeSegmentOf(database, record.m_dwAddress);
            functions.Push(level);
            continue;
        }
        if (record.m_nKind == kLineFunctionEnd) {
            functions.Pop();
            continue;
        }
        // The module's last record ends as the last line of a function does.
        const uint32_t nextKind =
            i + 1 < records.size() ? records[i + 1].m_nKind : kLineFunctionEnd;
        const uint32_t start = record.m_dwAddress;
        auto own = instructions.find(start);
        const uint64_t ownEnd =
            own == instructions.end() ? start : uint64_t{start} + InstructionSize(own->second);
        uint64_t end = 0;
        const FunctionLevel* top = functions.Top();
        // Outside any function a line covers only the instruction at its own address.
        if (!top) {
            end = ownEnd;
        } else if (nextKind == kLineSource) {
            end = records[i + 1].m_dwAddress;
        } else if (nextKind == kLineFunctionEnd) {
            // Without a segment (an assembler block) the line keeps at least
            // the instruction the map places it at.
            end = top->pSegment ? uint64_t{top->pSegment->m_dwStart} + top->pSegment->m_dwLength
                                : std::max(previousEnd, ownEnd);
        } else {
            // A line followed by a function start covers nothing.
            end = 0;
        }
        if (record.m_bNextRefused) end = std::min(end, ownEnd);
        previousEnd = end;
        // A range that is empty or backwards, e.g. two records at one address, gives no
        // instructions.
        if (end <= start) continue;

        Loader* file = source;
        std::string key = keyPrefix;
        // Index 0 is the module's own file, kNoLineFile means no file; both keep the listing's
        // source and prefix here.
        const int fileIndex = files ? files->m_fileOfRecord[i] : 0;
        if (fileIndex > 0) {
            file = files->m_files[static_cast<size_t>(fileIndex)].get();
            key = files->m_keys[static_cast<size_t>(fileIndex)] + ":";
        }
        key += std::to_string(static_cast<int32_t>(record.m_nLine));
        TextLine* line = nullptr;
        // Line numbers are 1-based; outside 1..size no line record receives instructions.
        if (file && record.m_nLine >= 1 && record.m_nLine <= file->m_lines.size())
            line = &file->m_lines[record.m_nLine - 1];
        // A line past the end of its file, or one whose file is not known,
        // takes its code from the other lines but gives it no position: there
        // is no line to show it on.
        const bool noFile = fileIndex == kNoLineFile;
        // An untranslated line is not past the end; it fails below instead.
        const bool pastEnd = !noFile && file && record.m_nLine != kUntranslatedLine &&
                             record.m_nLine > file->m_lines.size();
        if (pastEnd) table.DropLinePosition(key, start);
        SymbolInfo* function = top ? top->pSymbol : nullptr;

        const std::vector<uint32_t>& addresses = order.m_addresses;
        // [first, last) are the indexes of instructions with start <= address < end.
        const auto first = std::lower_bound(addresses.begin(), addresses.end(), start);
        const auto last = std::lower_bound(first, addresses.end(), end);
        const bool translated =
            taken.Take(static_cast<size_t>(first - addresses.begin()),
                       static_cast<size_t>(last - addresses.begin()), [&](size_t at) {
                           const uint32_t address = addresses[at];
                           auto instruction = instructions.find(address);
                           if (instruction == instructions.end()) return true;
                           // Reached only for an instruction no earlier line took, so an
                           // untranslated line whose range is fully taken does not fail.
                           if (record.m_nLine == kUntranslatedLine) return false;
                           if (noFile) return true;
                           if (pastEnd) {
                               table.DropLinePosition(key, address);
                               return true;
                           }
                           std::string text;
                           auto label = labels.find(address);
                           // A label at the address prefixes the text, as "NAME: 7401 MOV A,#1".
                           if (label != labels.end()) text = LabelNameOf(label->second) + ": ";
                           text += instruction->second;
                           if (line && !text.empty()) {
                               line->m_instructions.push_back(
                                   InstructionInfo{text, function, address, InstructionSize(text)});
                               line->m_pFunctionSymbol = function;
                           }
                           table.SetLineOfAddress(address, key);
                           return true;
                       });
        // Returning stops the module at once; entries made for earlier records stay in `table` and
        // the source lines.
        if (!translated) return 0;
    }
    return 1;
}
