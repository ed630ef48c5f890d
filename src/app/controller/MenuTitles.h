#pragma once

#include <string>

namespace kestro {

// The placeholders at index 0 of the four menus (their leading blank keeps them apart
// from every expression title).
inline const std::string kExpressionPlaceholder = " Select Expression";
inline const std::string kComparisonPlaceholder = " Select Comparison";
inline const std::string kExpressionListPlaceholder = " Select Expression List";
inline const std::string kComparisonListPlaceholder = " Select Comparison List";

// What an expression's title gains, once or more, to stay apart from older items of the
// same text.
inline const std::string kTitleBlank = " ";

// The list commands of the Lists menu.
inline const std::string kEditListCommand = "Edit Expressions…";
inline const std::string kSaveListCommand = "Save";
inline const std::string kSaveListAsCommand = "Save As…";
inline const std::string kRevertListCommand = "Revert";
inline const std::string kDeleteListCommand = "Delete";

}  // namespace kestro
