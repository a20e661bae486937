// Line lists as the panel's text files hold them: CR, LF or CR LF read, CR LF written, atomic saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ziziz::text {

// CR LF, a lone CR and a lone LF each end a line; an empty line is an empty item;
// a last line without an end counts; an empty input gives no lines.
std::vector<std::string> SplitLines(std::string_view data);

// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Memo text: lines joined by CR LF, without one after the last.
std::string JoinText(const std::vector<std::string>& lines);

// Line breaks inside one item of a line file, which would otherwise split it into several items on
// reading: CR is written as ESC 'r', LF as ESC 'n' and ESC itself as ESC ESC. ESC (0x1B) is no part
// of a GBK character and text files do not hold it, so files written without escapes read back
// unchanged. Unescaping keeps an ESC that is followed by anything else, or by nothing, as it is.
inline constexpr char kEscape = '\x1B';
std::string EscapeLineBreaks(std::string_view item);
std::string UnescapeLineBreaks(std::string_view line);

// Reads a whole file; throws FileError when it cannot be opened.
std::string ReadFile(const std::string& path);

// Writes a temporary file in the same folder, then renames it over path, so a failed
// write never leaves half a file where the old one was. Throws FileError.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace ziziz::text
