#include "code_flow.h"

#include "instruction_fields.h"
#include "opcode_table.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace disasm8051 {

namespace {

using Bits = std::bitset<intelhex::kImageSize>;

constexpr uint32_t kAddressBytes = 2;

// Instructions after which execution never goes on to the next address.
bool endsFlow(uint8_t opcode) {
    const bool ajmp = (opcode & 0x1F) == 0x01;
    return ajmp || opcode == 0x02 /* LJMP */ || opcode == 0x80 /* SJMP */ ||
           opcode == 0x73 /* JMP @A+DPTR */ || opcode == 0x22 /* RET */ ||
           opcode == 0x32 /* RETI */;
}

bool isCall(uint8_t opcode) {
    return opcode == 0x12 /* LCALL */ || (opcode & 0x1F) == 0x11 /* ACALL */;
}

bool holdsBytes(const intelhex::Image& image, uint32_t address, uint32_t count) {
    if (address + count > intelhex::kImageSize) return false;
    for (uint32_t a = address; a < address + count; ++a)
        if (!image.present[a]) return false;
    return true;
}

// Whether the image holds a whole defined instruction at `address`.
bool holdsInstruction(const intelhex::Image& image, uint32_t address) {
    if (address >= intelhex::kImageSize) return false;
    const uint8_t opcode = image.bytes[address];
    return opcode != isa8051::kUndefinedOpcode &&
           holdsBytes(image, address, isa8051::opcodeInfo(opcode).length);
}

uint16_t wordAt(const intelhex::Image& image, uint32_t address) {
    return static_cast<uint16_t>(image.bytes[address] << 8 | image.bytes[address + 1]);
}

std::optional<CaseTable> readCaseTable(const intelhex::Image& image, uint32_t start,
                                       uint8_t valueBytes) {
    CaseTable table{static_cast<uint16_t>(start), 0, valueBytes, {}};
    const uint32_t entryBytes = kAddressBytes + valueBytes;
    for (uint32_t at = start;; at += entryBytes) {
        if (!holdsBytes(image, at, kAddressBytes)) return std::nullopt;
        if (wordAt(image, at) == 0) {
            if (!holdsBytes(image, at + kAddressBytes, kAddressBytes)) return std::nullopt;
            table.targets.push_back(wordAt(image, at + kAddressBytes));
            table.end = at + 2 * kAddressBytes;
            break;
        }
        if (!holdsBytes(image, at, entryBytes)) return std::nullopt;
        table.targets.push_back(wordAt(image, at));
    }
    for (uint16_t target : table.targets)
        if (!holdsInstruction(image, target) || (target >= table.start && target < table.end))
            return std::nullopt;
    return table;
}

const SwitchHelper* switchHelperAt(const FlowHints& hints, uint16_t address) {
    auto it = std::find_if(hints.switchHelpers.begin(), hints.switchHelpers.end(),
                           [&](const SwitchHelper& h) { return h.address == address; });
    return it == hints.switchHelpers.end() ? nullptr : &*it;
}

// The instructions and case tables reached from some start addresses. None
// of them holds a constant byte of the hints, and unless the flow takes
// everything, no two of them share a byte: an instruction or a table that
// would share one with what was taken before is not taken, and flow goes no
// further there.
struct Flow {
    Bits starts;
    Bits inside; // every byte of them but the first
    Bits tableBytes;
    std::vector<CaseTable> tables;
    std::vector<uint16_t> unreadTables;
};

class Follower {
public:
    // `fixed`: bytes no instruction or table may take (constant data).
    // `known`: a flow followed before; this one stops where it meets that
    // one's instructions, which lead on to what that one reached already.
    Follower(const intelhex::Image& image, const FlowHints& hints, const Bits& fixed,
             const Flow* known = nullptr)
        : m_image(image), m_hints(hints), m_fixed(fixed), m_known(known) {}

    // Makes this flow take every instruction and table it reaches outside
    // the fixed bytes, also where they share bytes.
    void takeEverything() { m_everything = true; }

    // Takes the instruction at `address` without following it; false when it
    // is no instruction or shares a byte with what is taken.
    bool take(uint32_t address) {
        if (flow.starts[address]) return true;
        if (!holdsInstruction(m_image, address)) return false;
        const uint32_t end = address + isa8051::opcodeInfo(m_image.bytes[address]).length;
        if (m_everything ? touchesFixed(address, end) : !isFree(address, end)) return false;
        flow.starts.set(address);
        for (uint32_t a = address + 1; a < end; ++a)
            flow.inside.set(a);
        return true;
    }

    // Takes a case table another flow read, where it fits.
    void takeTable(const CaseTable& table) {
        if (!isFree(table.start, table.end)) return;
        for (uint32_t a = table.start; a < table.end; ++a)
            flow.tableBytes.set(a);
        flow.tables.push_back(table);
    }

    // Follows the code from `pending` (the last first), taking what fits.
    void follow(std::vector<uint32_t> pending) {
        while (!pending.empty()) {
            const uint32_t address = pending.back();
            pending.pop_back();
            if (address >= intelhex::kImageSize || m_followed[address]) continue;
            if ((m_known && m_known->starts[address]) || !take(address)) continue;
            m_followed.set(address);
            next(address, pending);
        }
    }

    Flow flow;
    // The instructions flow reached from the instruction before them (not
    // from a call, which may not return there).
    Bits fallenInto;

private:
    bool touchesFixed(uint32_t from, uint32_t to) const {
        for (uint32_t a = from; a < to; ++a)
            if (m_fixed[a]) return true;
        return false;
    }

    bool isFree(uint32_t from, uint32_t to) const {
        for (uint32_t a = from; a < to; ++a)
            if (m_fixed[a] || flow.starts[a] || flow.inside[a] || flow.tableBytes[a]) return false;
        return true;
    }

    void next(uint32_t address, std::vector<uint32_t>& pending) {
        const uint8_t opcode = m_image.bytes[address];
        const isa8051::OpcodeInfo& info = isa8051::opcodeInfo(opcode);
        const uint32_t after = address + info.length;
        const auto target =
            codeTarget(&m_image.bytes[address], static_cast<uint16_t>(address), info);
        const SwitchHelper* helper =
            target && isCall(opcode) ? switchHelperAt(m_hints, *target) : nullptr;
        // The fall-through is pushed last, so that straight-line code is
        // taken before the places its jumps lead to.
        if (target) pending.push_back(*target);
        if (!helper) {
            if (endsFlow(opcode)) return;
            pending.push_back(after);
            if (!isCall(opcode) && after < intelhex::kImageSize) fallenInto.set(after);
            return;
        }
        auto known = std::find_if(flow.tables.begin(), flow.tables.end(),
                                  [&](const CaseTable& t) { return t.start == after; });
        if (known != flow.tables.end()) {
            pending.insert(pending.end(), known->targets.rbegin(), known->targets.rend());
            return;
        }
        auto table = readCaseTable(m_image, after, helper->valueBytes);
        if (table && (m_everything || isFree(table->start, table->end))) {
            for (uint32_t a = table->start; a < table->end; ++a)
                flow.tableBytes.set(a);
            pending.insert(pending.end(), table->targets.rbegin(), table->targets.rend());
            flow.tables.push_back(std::move(*table));
        } else if (after < intelhex::kImageSize) {
            flow.unreadTables.push_back(static_cast<uint16_t>(after));
        }
    }

    const intelhex::Image& m_image;
    const FlowHints& m_hints;
    const Bits& m_fixed;
    const Flow* m_known;
    bool m_everything = false;
    Bits m_followed;
};

} // namespace

CodeFlow followCode(const intelhex::Image& image, const FlowHints& hints) {
    Bits constants;
    for (const ConstantRange& range : hints.constants)
        for (uint32_t a = range.first; a <= range.last; ++a)
            constants.set(a);

    // Everything flow reaches from the map's code starts and the reset
    // vector, and from each interrupt vector alone, shared bytes and all.
    std::vector<uint32_t> roots(hints.codeStarts.begin(), hints.codeStarts.end());
    if (image.present[kResetVector]) roots.push_back(kResetVector);
    Follower main(image, hints, constants);
    main.takeEverything();
    main.follow(roots);
    std::vector<uint16_t> vectors;
    std::vector<std::unique_ptr<Follower>> flows;
    for (uint16_t vector : kInterruptVectors) {
        if (!image.present[vector]) continue;
        vectors.push_back(vector);
        flows.push_back(std::make_unique<Follower>(image, hints, constants, &main.flow));
        flows.back()->takeEverything();
        flows.back()->follow({vector});
    }
    // A vector inside an instruction or a case table reached from elsewhere
    // is no vector: the linker placed code over it.
    Bits reached = main.flow.starts, reachedFallenInto = main.fallenInto & main.flow.starts;
    std::vector<CaseTable> tables = main.flow.tables;
    for (size_t i = 0; i < vectors.size(); ++i) {
        bool overlaid = main.flow.inside[vectors[i]] || main.flow.tableBytes[vectors[i]];
        for (size_t j = 0; j < vectors.size(); ++j)
            overlaid = overlaid || (j != i && flows[j]->flow.inside[vectors[i]]);
        if (overlaid) continue;
        const Flow& flow = flows[i]->flow;
        roots.push_back(vectors[i]);
        reached |= flow.starts;
        reachedFallenInto |= flows[i]->fallenInto & reached;
        tables.insert(tables.end(), flow.tables.begin(), flow.tables.end());
    }

    // Where two of them share a byte, one is taken, in this order: the map's
    // code starts, the case tables, what flow reached from the instruction
    // before it, what flow from the code starts and the reset vector reached
    // otherwise (a place reached only by a jump, or after a call, may be
    // data read as code), the rest. The other is data. Where nothing is
    // shared, everything is taken.
    Follower taken(image, hints, constants);
    for (uint16_t start : hints.codeStarts)
        taken.take(start);
    for (const CaseTable& table : tables)
        taken.takeTable(table);
    const Bits tiers[] = {reachedFallenInto, main.flow.starts, reached};
    for (const Bits& tier : tiers)
        for (uint32_t a = 0; a < intelhex::kImageSize; ++a)
            if (tier[a]) taken.take(a);
    // Following again through what was taken notes the switch calls whose
    // table could not be taken.
    taken.follow(roots);

    CodeFlow result;
    result.starts = taken.flow.starts;
    result.tables = std::move(taken.flow.tables);
    result.unreadTables = std::move(taken.flow.unreadTables);
    return result;
}

} // namespace disasm8051
