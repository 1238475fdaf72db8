#pragma once
// File names as DOS sees them on a disk that also holds long names.
//
// A name DOS can open is 8.3: one to eight characters, optionally a dot and one to three more,
// each a letter, a digit or one of DOS's punctuation marks. Any other name is seen under an alias
// made as DOS did on long-name disks: the name in upper case, blanks and all dots but the last
// dropped, every character DOS does not take (a byte outside ASCII or a whole UTF-8 character,
// a control byte, `+ , ; = [ ]` and the like) written as `_`, then the first six characters of
// the base, `~N` and the first three of the extension. N counts from 1 and grows until the alias
// is free; past ~9 the base gives up a character for each further digit. The names that are
// already 8.3 are set aside first, so an alias never takes one; then the long names are aliased
// in byte order of their names, so the same files always get the same aliases, whatever order
// they were found in.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Whether DOS accepts `c` in a file name (a letter, a digit or one of its punctuation marks).
bool IsDosNameCharacter(char c);

// Whether DOS can open a file of this name as it stands.
bool IsDosName(std::string_view name);

// The name DOS sees for each of `names`, in the same order. Names that differ only in case are
// one name to DOS: the first in byte order keeps it, the others get aliases.
std::vector<std::string> DosAliases(std::span<const std::string> names);

// `name` as it may be printed: control bytes, bytes that are no part of a valid UTF-8 character
// and the backslash written as \xNN, so a name can never act on the terminal that shows it, and
// two names that differ are never shown alike.
std::string EscapedName(std::string_view name);

}  // namespace pc
