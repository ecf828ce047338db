#include "code_pages.h"
#include "message_service.h"
#include "path_resolver.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using platform_test::TempTree;

namespace {

// "温度" (temperature) in GBK, and in UTF-8.
const std::string kGbkName = "\xCE\xC2\xB6\xC8";
const std::string kUtf8Name = "\xE6\xB8\xA9\xE5\xBA\xA6";

} // namespace

TEST(CodePages, NamesAreReadInTheWindowsCodePagesGbkFirst) {
    EXPECT_TRUE(IsUtf8("main.c"));
    EXPECT_TRUE(IsUtf8(kUtf8Name + ".c"));
    EXPECT_FALSE(IsUtf8(kGbkName + ".c"));
    EXPECT_FALSE(IsUtf8("\xE6\xB8"));     // cut short
    EXPECT_FALSE(IsUtf8("\xED\xA0\x80")); // a surrogate

    EXPECT_TRUE(NamesInWindowsCodePages("main.c").empty());
    const std::vector<std::string> names = NamesInWindowsCodePages(kGbkName + ".c");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), kUtf8Name + ".c");
    // "Café.c" written on a Western Windows.
    const std::vector<std::string> western = NamesInWindowsCodePages("Caf\xE9.c");
    EXPECT_NE(std::find(western.begin(), western.end(), "Caf\xC3\xA9.c"), western.end());

    EXPECT_EQ(DisplayText("main.c"), "main.c");
    EXPECT_EQ(DisplayText("/p/" + kGbkName + ".c"), "/p/" + kUtf8Name + ".c");
    EXPECT_EQ(DisplayText("/" + kUtf8Name + "/" + kGbkName + ".c: 2 lines"),
              "/" + kUtf8Name + "/" + kUtf8Name + ".c: 2 lines");
    EXPECT_TRUE(IsUtf8(DisplayText("\x81\x8D\x8F\x90\x9D\xFF")));
}

// A project file from a Chinese Windows names a folder and a file in GBK; the
// checkout holds them under UTF-8 names, found whatever the case. A file
// that is there under the GBK bytes themselves is found as written.
TEST(CodePages, PathsWrittenInGbkFindTheFilesOfTheirUtf8Names) {
    TempTree tree;
    tree.makeFile("p/" + kUtf8Name + "/" + kUtf8Name + ".c", "utf-8");
    const std::string found = tree.path("p/" + kUtf8Name + "/" + kUtf8Name + ".c");
    EXPECT_EQ(ResolvePath(tree.path("p"), ".\\" + kGbkName + "\\" + kGbkName + ".C"), found);
    EXPECT_EQ(ResolvePath(tree.path("p"), kUtf8Name + "/" + kUtf8Name + ".c"), found);
    EXPECT_EQ(ResolvePath(tree.path("p"), kGbkName + "\\missing.c"), "");

    tree.makeFile("p/" + kUtf8Name + "/" + kGbkName + ".c", "gbk");
    EXPECT_EQ(ResolvePath(tree.path("p"), kGbkName + "\\" + kGbkName + ".c"),
              tree.path("p/" + kUtf8Name + "/" + kGbkName + ".c"));
}

TEST(CodePages, MessagesShowNamesOfOtherCodePagesInUtf8) {
    RecordingMessageService messages;
    ShowMessage("Cannot Find /p/" + kGbkName + ".c File .", kGbkName);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Cannot Find /p/" + kUtf8Name + ".c File .");
    EXPECT_EQ(messages.shown[0].caption, kUtf8Name);
}
