#pragma once
// Whether the terminfo database describes a terminal type, asked without starting curses.
// (terminfo's own header defines its capability names as macros, which would clash with the
// PC's names; it is kept to terminfo_check.cpp.)

namespace pc {

// Whether `name` has a terminfo description; `fd` is the terminal it would drive.
bool HasTerminfoDescription(const char* name, int fd);
// Whether the terminal type `name` can move the cursor to any cell (terminfo's "cup"), which
// drawing a screen needs; a type without a description cannot.
bool CanAddressCursor(const char* name, int fd);

}  // namespace pc
