#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// What separates two expressions in a saved list: a backslash and two line feeds.
inline constexpr std::string_view kListSeparator = "\\\n\n";

// The text of a list file's bytes, or nothing when they are not UTF-8. A leading byte
// order mark is dropped, so lists saved by editors that write one read the same.
std::optional<std::string> decodeListFile(std::string_view bytes);

// The bytes a list text is saved as: its UTF-8, behind one more byte order mark when it
// starts with one, since reading drops the first.
std::string encodeListFile(const std::string& text);

// The text with the line feeds and carriage returns at both ends removed:
// «\r\n3d6\n» gives «3d6».
std::string trimLineBreaks(const std::string& text);

// The expressions of a list text in order: the pieces between backslashes, trimmed of
// line breaks, empty ones dropped. «3d6\\\r\n2d6\\\n» gives «3d6» and «2d6».
std::vector<std::string> listEntries(const std::string& text);

// The titles the entries of a list get in the expression menu, in list order: each
// entry without its trailing blanks, then one blank, and one more for every later
// entry that already took that title, so that each entry keeps an item of its own.
// «2d6», «2d6 », «3d6» give «2d6  », «2d6 », «3d6 »; blank entries get none.
std::vector<std::string> listMenuTitles(const std::vector<std::string>& entries);

// A list name keeps to the lists folder: no "[", "]", ":", path separators nor NUL.
bool isValidListName(std::string_view name);

// The canonical text a list is saved as: each title without its trailing blanks and line
// breaks, joined by a backslash and two line feeds; blank titles are left out. «3d6 » and «2d6» give «3d6\\\n\n2d6».
std::string listTextWithTitles(const std::vector<std::string>& titles);

}  // namespace kestro
