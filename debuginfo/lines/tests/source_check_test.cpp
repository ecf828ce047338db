// A C listing's copy of its source against the file: what the compiler
// writes around the lines (columns, include levels, continuations of long
// lines across a page break, the code listing after them) is no difference,
// nor are blanks, tabs, comments and the lines the listing leaves out; code is.
#include <gtest/gtest.h>

#include "line_files.h"
#include "source_check.h"

namespace {

const char* const kListing =
    "C51 COMPILER V8.12   M                                       PAGE 1\n\n"
    "line level    source\n\n"
    "   1          int a;                  // count\n"
    "   2          #include \"m.h\"\n"
    "   1      =1  int shared;\n"
    "   3          /* two\n"
    "   4             lines */ int b;\n"
    "   9          void f(void) {\n"
    "  10   1              call(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18\n"
    "\fC51 COMPILER V8.12   M                                       PAGE 2\n\n"
    "             -, 19);\n"
    "  11   1      }\n\n"
    "ASSEMBLY LISTING OF GENERATED OBJECT CODE\n"
    "0012 1200        R     LCALL   call\n";

const std::vector<std::string> kSource = {
    "int a;\t\t\t// count of the passes",
    "#include \"m.h\"",
    "/* two",
    "   lines */ int b;",
    "#if 0",
    "int left_out;",
    "#endif",
    "",
    "void f(void) {",
    "\tcall(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19);",
    "}",
    "int appended_later;"};

// Joins the source with CR LF the way a file on disk would have it. The result is the first
// changed line number, or 0 when every listed line matches.
uint32_t FirstChange(std::vector<std::string> source) {
    Loader listing;
    listing.AssignText("m.lst", kListing);
    SplitTextLines(listing);
    Loader file;
    std::string text;
    for (const std::string& line : source)
        text += line + "\r\n";
    file.AssignText("m.c", text);
    SplitTextLines(file);
    return FirstChangedSourceLine(ReadListedSourceLines(listing), file);
}

} // namespace

TEST(SourceCheck, OnlyTheCodeOfTheListedLinesIsCompared) {
    EXPECT_EQ(FirstChange(kSource), 0u);
    std::vector<std::string> source = kSource;
    source[5] = "int changed_but_left_out;";
    EXPECT_EQ(FirstChange(source), 0u);
    source[3] = "   lines */ int c;";
    EXPECT_EQ(FirstChange(source), 4u);
    source = kSource;
    source[2] = "/* two */"; // line 4 is code now
    EXPECT_EQ(FirstChange(source), 4u);
    source = kSource;
    source[9] = "\tcall(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18);";
    EXPECT_EQ(FirstChange(source), 10u);
    source.resize(9); // cut short
    EXPECT_EQ(FirstChange(source), 10u);
}

TEST(SourceCheck, TheLinesAnIfLeavesOutAreNotContinuationsOfTheIfLine) {
    // The compiler shows the lines an "#if" leaves out without a number; a
    // long one among them goes on below behind the continuation mark.
    const std::string listing =
        "line level    source\n\n"
        "   1          #if 0\n"
        "              int left_out(int a, int b, int c, int d, int e, int f, int g, int h, "
        "int i, int j, int k,\n"
        "             - int l);\n"
        "                  int also_left_out;\n"
        "   4          #endif\n"
        "   1      =1  #if X\n"
        "           =1 int left_out_of_an_included_file(int a, int b, int c, int d, int e, "
        "int f, int g,\n"
        "             - int h);\n"
        "   5          int kept;\n";
    const std::string source = "#if 0\r\nint left_out(...);\r\n    int also_left_out;\r\n"
                               "#endif\r\nint kept;\r\n";
    Loader listed;
    listed.AssignText("m.lst", listing);
    SplitTextLines(listed);
    Loader file;
    file.AssignText("m.c", source);
    SplitTextLines(file);
    // Expects three lines, numbered 1, 4 and 5. The "=1" line and its "-" continuation belong to
    // the included file. Neither continuation is appended to "#if 0".
    const std::vector<ListedSourceLine> lines = ReadListedSourceLines(listed);
    EXPECT_EQ(FirstChangedSourceLine(lines, file), 0u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].m_strText, "#if 0");
    EXPECT_EQ(lines[2].m_strText, "int kept;");
}

TEST(SourceCheck, AnAssemblerListingIsComparedLineByLineAsItNumbersThem) {
    // The number ends under "LINE", the source starts under "SOURCE"; a long
    // line goes on from the column before it; lines an IF leaves out, and
    // macro or include lines (a level after the number), are not the file's.
    const std::string listing =
        "A51 MACRO ASSEMBLER  STARTUP                              PAGE     1\n\n"
        "LOC  OBJ            LINE     SOURCE\n\n"
        "                       1     $nomod51\n"
        "  0080                 2     IDATALEN        EQU     80H   ; the size of idata, set "
        "to the size of the chip's internal ram and no\n"
        "                            t more\n"
        "                       3     IF XDATALEN <> 0\n"
        "                                             MOV     DPTR,#XDATASTART\n"
        "                            ; a long comment of a line left out, going on below the "
        "width of the listing as it\n"
        "                            t does\n"
        "                       6     ENDIF\n"
        "\fA51 MACRO ASSEMBLER  STARTUP                             PAGE     2\n\n"
        "0000 787F              7                     mov     R0,#IDATALEN - 1\n"
        "0002 E4                8 =1                  CLR     A\n"
        "0003 0102030405        8     DB 1,2,3,4,5,6,7\n"
        "0008 0607\n"
        "SYMBOL TABLE LISTING\n";
    const std::string source =
        "$NOMOD51\nIDATALEN        EQU     80H   ; the size of idata, set to the size of the "
        "chip's internal ram and not more\nIF XDATALEN <> 0\n\t\tMOV DPTR,#XDATASTART\n"
        "; a long comment\nENDIF\n\t\tMOV R0,#IDATALEN - 1\n\tdb 1,2,3,4,5,6,7 ; bytes\n";
    Loader listed;
    listed.AssignText("startup.lst", listing);
    SplitTextLines(listed);
    const std::vector<ListedSourceLine> lines = ReadListedAssemblerLines(listed);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].m_nLine, 6u);
    EXPECT_EQ(lines[5].m_nLine, 8u);
    const auto changed = [&](const std::string& text) {
        Loader file;
        file.AssignText("startup.a51", text);
        SplitTextLines(file);
        return FirstChangedAssemblerLine(lines, file);
    };
    EXPECT_EQ(changed(source), 0u);
    std::string edited = source;
    edited.replace(edited.find("80H"), 3, "7FH");
    EXPECT_EQ(changed(edited), 2u);
    edited = source;
    edited.replace(edited.find("7 ; bytes"), 1, "7,'a;b'");
    EXPECT_EQ(changed(edited), 8u);
    edited = source;
    edited.insert(edited.find("IF"), "\tNOP\n");
    EXPECT_EQ(changed(edited), 3u);
}

TEST(LineFiles, DefinitionsAndIncludesAreReadFromTheCode) {
    const std::vector<std::string_view> text = {
        "#include <reg51.h>",
        "  #  include \"key.h\" // keys",
        "#define BODY(x) void x(void) { }",
        "char keyscan();                  /* a prototype */",
        "void timer0_isr(void) __interrupt(1)",
        "{ count(); }",
        "void int0() interrupt 0 using 1 {",
        "  if (a) { b(); }",
        "}",
        "/* void commented(void) { } */",
        "int table[2] = {f(1), 2}; char *text = \"g() {\";",
        "static unsigned char _delay(unsigned int (*wait)(void)) reentrant",
        "{",
        "}"};
    // Only definitions are expected: names in upper case, with the body on the same line or the
    // next, after interrupt, using or reentrant. The prototype, the macro, the commented line and
    // the initializer or string holding "() {" are left out.
    EXPECT_EQ(DefinedFunctions(text), (std::vector<std::string>{"TIMER0_ISR", "INT0", "_DELAY"}));
    // Both <> and "" forms count, including one with blanks after '#' and a trailing comment.
    EXPECT_EQ(IncludedNames(text), (std::vector<std::string>{"reg51.h", "key.h"}));
}
