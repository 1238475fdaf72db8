#pragma once
// The four kinds of member one can apply as.

#include <string_view>

enum class Category { kAnsi, kVga, kMusic, kCoding };

// The name part of the application file for a category: "qora.nsi", "qor.vga", ...
std::string_view CategoryFileName(Category category);
