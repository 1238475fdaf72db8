#pragma once
// Reading art files and writing results for the commands, with failures said in Linux terms.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qorart/catalogue/art_source.h"

namespace qorart {

// A file opened for reading what the commands need of it. A regular file is read where asked
// (its record, its text), never whole; a pipe is taken into memory up to a bound. Anything else
// (a directory, a device such as /dev/zero whose reading never ends) is refused with the reason
// in `error`: "cannot read 'path': ...", or "'path' is a directory".
std::unique_ptr<ArtSource> OpenArt(const std::string& path, std::string& error);

// The text the viewer sends of `source`: its first byte, then up to the first 26 or the end, at
// most `bound` bytes; false with the reason in `error` when it is longer or cannot be read.
bool ReadShownText(ArtSource& source, const std::string& path, std::uint64_t bound,
                   std::vector<std::uint8_t>& bytes, std::string& error);

// Writes `path` through a temporary file in the same directory, renamed over it when `write`
// (given the temporary's name) has succeeded; otherwise the temporary is removed and any earlier
// file is left as it was. A name that is a symlink or a FIFO is replaced, not written through.
// Messages from `write` name `path`, not the temporary.
bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string&, std::string&)>& write,
                           std::string& error);

// Writes `bytes` to `path` as WriteThroughTemporary does.
bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, std::string& error);

// Removes the temporaries of writes still under way when the process is ended by SIGINT,
// SIGTERM, SIGHUP or SIGQUIT, then ends as the signal asks; a write past the file-size limit
// fails with a message instead of ending the process. Called once, before any write.
void RemoveTemporariesOnSignals();

// Whether messages go to a terminal that reads UTF-8 (the locale's character set): there a valid
// UTF-8 character passes, elsewhere each byte stands for itself. Set once, at start.
void SetMessagesAreUtf8(bool is_utf8);

// `text` made harmless to show: on a UTF-8 terminal as the PC shows names (pc::EscapedName: C0
// and C1 controls, DEL, the backslash and every byte outside a valid character as \xNN); on an
// 8-bit one every byte below 0x20, DEL, the backslash and 0x80-0x9F so. A file's name or a field
// of its record can never act on the user's terminal when a message shows it.
std::string Shown(std::string_view text);

// The UTF-8 text of CP437 bytes, as a terminal should show them.
std::string Cp437ToUtf8(const std::string& cp437);

}  // namespace qorart
