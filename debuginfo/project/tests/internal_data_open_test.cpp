// The target has 128 bytes of internal data. Every given project (the
// example in both map forms and every real one) opens with a word about its
// internal data only when its map places the stack or IDATA past 0x7F; a
// copy of each whose map moves the stack there, or adds IDATA there, gets
// that word once, naming the map and the stack's start, and opens as the
// project does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "loaded_model.h"
#include "project_file.h"
#include "project_messages.h"
#include "real_projects.h"
#include "test_support.h"

using namespace debuginfo_test;

namespace {

constexpr const char* kPastTarget =
    ", past the 128 bytes of internal data (0x00-0x7F) this target has";
constexpr const char* kCannotRun = ": the program cannot run on it as it was built.";

// The ?STACK line of the map's data memory map, and the word of its start
// (the first in an extended map, the second in an .M51 map).
struct StackLine {
    const TextSpan* line = nullptr;
    int startWord = 0;
    uint32_t start = 0;
};

StackLine FindStackLine(const std::vector<TextSpan>& spans) {
    bool inData = false;
    for (const TextSpan& span : spans) {
        if (span.text.find("D A T A   M E M O R Y") != std::string::npos) inData = true;
        if (span.text.find("C O D E   M E M O R Y") != std::string::npos ||
            span.text.find("SYMBOL TABLE OF MODULE") != std::string::npos)
            inData = false;
        const std::vector<std::string> words = Words(span.text);
        if (!inData || words.size() < 4 || words.back() != "?STACK") continue;
        const int startWord = words[0] == "IDATA" ? 1 : 0;
        return {&span, startWord, uint32_t(std::stoul(words[startWord], nullptr, 16))};
    }
    return {};
}

// The messages about internal data among `messages`; the others stay there.
std::vector<std::string> TakePastTarget(std::vector<std::string>& messages) {
    std::vector<std::string> taken;
    for (auto text = messages.begin(); text != messages.end();)
        if (text->find(kPastTarget) != std::string::npos) {
            taken.push_back(*text);
            text = messages.erase(text);
        } else {
            ++text;
        }
    return taken;
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*XH", digits, unsigned(value));
    return text;
}

} // namespace

TEST(InternalDataOpen, AStackOrIdataPast0x7FIsNamedOnceAndTheProjectStillOpens) {
    CaseTally tally("projects with their stack and IDATA moved past 0x7F");
    ForEachCopyWithSymbolTables([&](const std::string& original, const ProjectCopy& copy,
                                    const RealProjectFacts& facts) {
        const std::string& map = facts.mapPath;
        const std::string mapText = facts.Built() ? ReadWholeFile(map) : std::string();
        const std::vector<TextSpan> spans = SpansOf(mapText);
        const StackLine stack = FindStackLine(spans);
        const LoadedModel whole = copy.Open();
        // Open stops at the question about an image of another build, before
        // it reads on; the given projects fit, unless their map says otherwise.
        std::vector<std::string> others = whole.messages;
        EXPECT_EQ(TakePastTarget(others).size(),
                  facts.imageIsMapsBuild && stack.line && stack.start > 0x7F ? 1u : 0u);
        if (!facts.Built() || !facts.imageIsMapsBuild || !stack.line)
            return tally.Skipped(original, stack.line || !facts.WhyNotWhole().empty()
                                               ? facts.WhyNotWhole()
                                               : "no ?STACK");
        const std::string startWord = Words(stack.line->text)[size_t(stack.startWord)];
        const int digits = int(startWord.size()) - 1;
        const bool extended = stack.startWord == 0;
        const auto moved = [&](uint32_t start) {
            std::string text = mapText;
            // An extended map's line gives the end as well: the same byte.
            if (extended)
                text.replace(WordOffset(*stack.line, 1), startWord.size(), Hex(start, digits));
            text.replace(WordOffset(*stack.line, stack.startWord), startWord.size(),
                         Hex(start, digits));
            return text;
        };
        const auto open = [&](const std::string& text) {
            return copy.OpenReplaced(map, 0, std::string::npos, text);
        };

        // The stack's last byte of the 128: the program fits.
        LoadedModel opened = open(moved(0x7F));
        EXPECT_EQ(opened.messages, whole.messages);

        // Said once among what Open said before; the project opens as before.
        opened = open(moved(0x80));
        EXPECT_EQ(TakePastTarget(opened.messages),
                  std::vector<std::string>{"The map " + map + " starts the stack at 0x80" +
                                           kPastTarget + kCannotRun});
        EXPECT_EQ(opened.messages, whole.messages);
        EXPECT_EQ(opened.loaded, whole.loaded);
        EXPECT_EQ(opened.loaded, facts.OpensWhole());
        ExpectSameModel(opened, whole, false);

        // IDATA past 0x7F with the stack where it was: both are named.
        const std::string idata = extended ? Hex(0x90, digits) + "   " + Hex(0x9F, digits) + "   " +
                                                 Hex(0x10, digits) +
                                                 "   BYTE   UNIT     IDATA          ?ID?H3\r\n"
                                           : "            IDATA   " + Hex(0x90, digits) + "     " +
                                                 Hex(0x10, digits) + "     UNIT         ?ID?H3\r\n";
        opened = open(mapText.substr(0, stack.line->offset) + idata +
                      mapText.substr(stack.line->offset));
        char both[64];
        std::snprintf(both, sizeof both,
                      " places internal data up to 0x9F and starts the stack at 0x%02X",
                      unsigned(stack.start));
        EXPECT_EQ(TakePastTarget(opened.messages),
                  std::vector<std::string>{"The map " + map + both + kPastTarget + kCannotRun});
        EXPECT_EQ(opened.messages, whole.messages);
        EXPECT_EQ(opened.loaded, whole.loaded);
        tally.Covered();
    });
}
