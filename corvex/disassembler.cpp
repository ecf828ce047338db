/*
 * Turns an Intel HEX image into listing lines. followCode picks the reached instructions and case
 * tables, and decode adds data lines for the hints' constants and a linear sweep of every other
 * run of present bytes, then sorts everything by address. disassemble labels each jump, call or
 * case target that begins an item. Formatter writes each item as its bytes in hex, a mnemonic and
 * operands, or as a DB line, and renderListing puts a four-digit hex address before each line.
 */
#include "disassembler.h"

#include "code_flow.h"
#include "instruction_fields.h"
#include "opcode_table.h"
#include "operand_text.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <optional>

namespace disasm8051 {

using isa8051::Operand;

namespace {

// A data line holds at most this many bytes: a 10-byte run gives lines of 4, 4 and 2 bytes.
constexpr uint32_t kDataLineBytes = 4;
constexpr uint32_t kAddressBytes = 2;

// One decoded item of the listing.
struct Decoded {
    uint16_t address;
    uint8_t length;                 // bytes taken from the image
    bool data;                      // written as a data line
    std::optional<uint16_t> target; // code target of a jump or call
};

// Callers pass only addresses whose whole instruction lies inside the bytes in hand: flow's
// starts, or sweep once its length check has passed.
Decoded instructionAt(const intelhex::Image& image, uint32_t a) {
    const isa8051::OpcodeInfo& info = isa8051::opcodeInfo(image.bytes[a]);
    const uint16_t address = static_cast<uint16_t>(a);
    return {address, info.length, false, codeTarget(&image.bytes[a], address, info)};
}

// Decodes the bytes [start, end) linearly from `start`. An instruction that
// would reach `end` or beyond, or the undefined opcode, is a data line.
void sweep(const intelhex::Image& image, uint32_t start, uint32_t end,
           std::vector<Decoded>& items) {
    uint32_t a = start;
    while (a < end) {
        const uint8_t opcode = image.bytes[a];
        const isa8051::OpcodeInfo& info = isa8051::opcodeInfo(opcode);
        const uint16_t address = static_cast<uint16_t>(a);
        // An instruction running past the gap becomes one short data line, so no item reaches into
        // covered bytes. For a gap [0100H,0102H) holding a 3-byte LJMP at 0100H, this gives one
        // 2-byte data line.
        if (a + info.length > end) {
            items.push_back({address, static_cast<uint8_t>(end - a), true, {}});
        } else if (opcode == isa8051::kUndefinedOpcode) {
            items.push_back({address, info.length, true, {}});
        } else {
            items.push_back(instructionAt(image, a));
        }
        // Stepping by the pushed item's length keeps the items back to back, so they cover [start,
        // end) exactly.
        a += items.back().length;
    }
}

// The bytes [start, end) as data lines of at most kDataLineBytes bytes.
void dataLines(uint32_t start, uint32_t end, std::vector<Decoded>& items) {
    for (uint32_t a = start; a < end; a += kDataLineBytes)
        items.push_back({static_cast<uint16_t>(a),
                         static_cast<uint8_t>(std::min(end - a, kDataLineBytes)),
                         true,
                         {}});
}

// A case table's data lines: one per entry (two when the entry is longer
// than a data line: the address, then the value), and one for the zero
// address with the default's address.
void caseTableLines(const CaseTable& table, std::vector<Decoded>& items) {
    const uint32_t entryBytes = kAddressBytes + table.valueBytes;
    uint32_t a = table.start;
    // Stops before the last four bytes, the zero address and the default's address. With one value
    // byte, three-byte entries at 0200H and 0203H and the end at 020AH, the loop runs for 0200H
    // and 0203H and stops at 0206H, since 020AH is not below 020AH.
    for (; a + 2 * kAddressBytes < table.end; a += entryBytes) {
        if (entryBytes <= kDataLineBytes) {
            dataLines(a, a + entryBytes, items);
        } else {
            dataLines(a, a + kAddressBytes, items);
            dataLines(a + kAddressBytes, a + entryBytes, items);
        }
    }
    // The terminator and default, 0206H to 020AH in that example, form one 4-byte line.
    dataLines(a, table.end, items);
}

struct DecodedImage {
    std::vector<Decoded> items;        // in address order
    std::vector<uint16_t> caseTargets; // the code addresses the case tables name
};

// The reached instructions, the case tables after the switch calls, the
// constant data of the hints, and the sweep of every run of present bytes
// that none of them covers, in address order: no two items share a byte. A
// run that begins where a switch call's unread table would be is data as a
// whole.
DecodedImage decode(const intelhex::Image& image, const FlowHints& hints) {
    const CodeFlow flow = followCode(image, hints);
    DecodedImage decoded;
    std::vector<Decoded>& items = decoded.items;
    std::bitset<intelhex::kImageSize> covered;
    // Instructions come first and mark their bytes covered, so the later passes never emit a
    // second item over them.
    for (uint32_t a = 0; a < intelhex::kImageSize; ++a) {
        if (!flow.starts[a]) continue;
        items.push_back(instructionAt(image, a));
        for (uint32_t b = a; b < a + items.back().length; ++b)
            covered.set(b);
    }
    for (const CaseTable& table : flow.tables) {
        caseTableLines(table, items);
        for (uint32_t a = table.start; a < table.end; ++a)
            covered.set(a);
        decoded.caseTargets.insert(decoded.caseTargets.end(), table.targets.begin(),
                                   table.targets.end());
    }
    // Constant data the image holds: data lines, each run from its first byte.
    for (const ConstantRange& constant : hints.constants) {
        uint32_t a = constant.first;
        while (a <= constant.last) {
            // Covered or absent bytes split a constant range into separate runs, each written as
            // its own data lines.
            if (covered[a] || !image.present[a]) {
                ++a;
                continue;
            }
            const uint32_t run = a;
            while (a <= constant.last && !covered[a] && image.present[a])
                covered.set(a++);
            dataLines(run, a, items);
        }
    }
    std::bitset<intelhex::kImageSize> unread;
    for (uint16_t start : flow.unreadTables)
        unread.set(start);
    // What no earlier pass covered is filled here, one uncovered stretch of each present range at
    // a time.
    for (const intelhex::Range& range : image.ranges()) {
        uint32_t a = range.start;
        while (a < range.end) {
            if (covered[a]) {
                ++a;
                continue;
            }
            const uint32_t gap = a;
            while (a < range.end && !covered[a])
                ++a;
            // The bytes after a switch call whose table did not read are kept as data instead of
            // being swept as instructions.
            if (unread[gap])
                dataLines(gap, a, items);
            else
                sweep(image, gap, a, items);
        }
    }
    // Items were appended pass by pass, so they are sorted here. Addresses are unique because no
    // two items share a byte, so the order is fully determined.
    std::sort(items.begin(), items.end(),
              [](const Decoded& x, const Decoded& y) { return x.address < y.address; });
    return decoded;
}

// Two upper-case hex digits per byte, with no separator: 02 01 23 gives "020123".
std::string bytesWord(const uint8_t* code, int length) {
    std::string s;
    char buf[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", code[i]);
        s += buf;
    }
    return s;
}

std::string instructionText(const std::string& bytes, const std::string& mnemonic,
                            const std::vector<std::string>& operands) {
    std::string text = bytes + " " + mnemonic;
    if (operands.empty()) return text;
    // Short mnemonics are padded to six characters and then one space follows, so operands line up
    // in one column, as in "020123 LJMP   L0123".
    text.append(mnemonic.size() < 6 ? 6 - mnemonic.size() : 0, ' ');
    text += ' ';
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i) text += ',';
        text += operands[i];
    }
    return text;
}

class Formatter {
public:
    Formatter(const intelhex::Image& image, const std::bitset<intelhex::kImageSize>& labels)
        : image_(image), labels_(labels) {}

    std::string dataText(const Decoded& d) const {
        const uint8_t* code = &image_.bytes[d.address];
        std::vector<std::string> operands;
        // Each byte becomes its own comma-separated DB operand.
        for (int i = 0; i < d.length; ++i)
            operands.push_back(hexByte(code[i]));
        return instructionText(bytesWord(code, d.length), "DB", operands);
    }

    std::string instruction(const Decoded& d) const {
        const uint8_t* code = &image_.bytes[d.address];
        const isa8051::OpcodeInfo& info = isa8051::opcodeInfo(code[0]);
        int offsets[3];
        // offsets[i] is where the i-th operand's bytes begin, counted from the opcode.
        operandOffsets(info, offsets);
        std::vector<std::string> operands;
        for (int i = 0; i < 3 && info.operands[i] != Operand::None; ++i)
            operands.push_back(operand(info.operands[i], code, code + offsets[i], d));
        return instructionText(bytesWord(code, d.length), info.mnemonic, operands);
    }

private:
    // A labelled address is written in the same L form as its label line. Any other address is
    // written as plain hex.
    std::string target(uint16_t address) const {
        if (!labels_[address]) return hexWord(address);
        char buf[8];
        std::snprintf(buf, sizeof buf, "L%04X", address);
        return buf;
    }

    std::string operand(Operand kind, const uint8_t* code, const uint8_t* p,
                        const Decoded& d) const {
        switch (kind) {
        case Operand::None:
            return "";
        case Operand::A:
            return "A";
        case Operand::AB:
            return "AB";
        case Operand::C:
            return "C";
        case Operand::DPTR:
            return "DPTR";
        case Operand::AtDPTR:
            return "@DPTR";
        case Operand::AtA_DPTR:
            return "@A+DPTR";
        case Operand::AtA_PC:
            return "@A+PC";
        case Operand::Rn:
            // Registers are encoded in the opcode: Rn takes its low three bits, @Ri its low bit.
            return "R" + std::to_string(code[0] & 7);
        case Operand::AtRi:
            return "@R" + std::to_string(code[0] & 1);
        case Operand::Direct:
        case Operand::DirectSrc:
            return directText(p[0]);
        case Operand::Imm8:
            return "#" + hexByte(p[0]);
        case Operand::Imm16:
            return "#" + hexWord(static_cast<uint16_t>(p[0] << 8 | p[1]));
        case Operand::Bit:
            return bitText(p[0]);
        case Operand::NotBit:
            return "/" + bitText(p[0]);
        case Operand::Rel:
        case Operand::Addr11:
        case Operand::Addr16:
            // Jumps and calls show the absolute target worked out at decode time, not their raw
            // relative or 11-bit field.
            return target(*d.target);
        }
        return "";
    }

    const intelhex::Image& image_;
    const std::bitset<intelhex::kImageSize>& labels_;
};

} // namespace

std::vector<ListingLine> disassemble(const intelhex::Image& image, const FlowHints& hints) {
    const DecodedImage decoded = decode(image, hints);
    const std::vector<Decoded>& items = decoded.items;

    std::bitset<intelhex::kImageSize> starts;
    for (const Decoded& d : items)
        starts.set(d.address);
    std::bitset<intelhex::kImageSize> labels;
    // A label is made only where an item starts, so a jump into the middle of an instruction or a
    // data line shows a plain hex address.
    for (const Decoded& d : items)
        if (d.target && starts[*d.target]) labels.set(*d.target);
    for (uint16_t target : decoded.caseTargets)
        if (starts[target]) labels.set(target);

    Formatter format(image, labels);
    std::vector<ListingLine> lines;
    // One line per item, plus at most one label line per labelled address.
    lines.reserve(items.size() + labels.count());
    char label[24];
    for (const Decoded& d : items) {
        if (labels[d.address]) {
            // The label line carries the same address as its item and comes just before it.
            std::snprintf(label, sizeof label, "; LABEL L%04X", d.address);
            lines.push_back({ListingLine::Kind::Label, d.address, label});
        }
        if (d.data)
            lines.push_back({ListingLine::Kind::Data, d.address, format.dataText(d)});
        else
            lines.push_back({ListingLine::Kind::Instruction, d.address, format.instruction(d)});
    }
    return lines;
}

std::string renderListing(const std::vector<ListingLine>& lines) {
    std::string out;
    char address[8];
    for (const ListingLine& line : lines) {
        // Every line is written as a four-digit hex address and a space, then the line's text.
        std::snprintf(address, sizeof address, "%04X ", line.address);
        out += address;
        out += line.text;
        out += '\n';
    }
    return out;
}

} // namespace disasm8051
