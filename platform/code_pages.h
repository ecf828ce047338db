// Names and texts written on Windows in a code page other than UTF-8: a
// project file saved on a Chinese Windows names its files in GBK bytes, while
// a Linux checkout holds the same files under UTF-8 names.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The Windows code pages a name is read in when it is not found as given, in
// the order they are tried: GBK, then CP1252, Shift-JIS and Big5.
const std::vector<std::string>& WindowsCodePages();

// Whether `text` is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(const std::string& text);

// `text` read in `codePage` and written in UTF-8; false when the bytes are
// not text of that code page.
bool ConvertToUtf8(const std::string& text, const std::string& codePage, std::string& utf8);

// The UTF-8 texts `name` stands for in the Windows code pages, in their
// order, each once; none for a name of ASCII only.
std::vector<std::string> NamesInWindowsCodePages(const std::string& name);

// `text` as it is shown to the user: itself when it is UTF-8; else each run
// of it between ASCII blanks, separators and digits that is not UTF-8 read
// in the first Windows code page that reads it, or with every byte that is
// not UTF-8 shown as "?". Never holds bytes that are not UTF-8.
std::string DisplayText(const std::string& text);

} // namespace platform
