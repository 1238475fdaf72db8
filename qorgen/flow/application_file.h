#pragma once
// The application file: the answers as plain text, written once per run.

#include <string>
#include <string_view>

// First and second abbreviation character, "-", the category's file name.
extern std::string ApplicationFileName;

void WriteApplication(std::string_view category_file_name);
