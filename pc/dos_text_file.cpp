// Text files of the run-time library: line and character reads with the Ctrl-Z end of text.
#include "pc/dos_text_file.h"

#include <utility>

namespace pc {

DosTextFile DosTextFile::Open(std::string_view name, DosError& error,
                              DosServicePoint service_point) {
  return DosTextFile(DosFile::OpenRead(name, error, std::move(service_point)));
}

int DosTextFile::Peek(DosError& error) {
  int b = file_.PeekByte(error);
  return b == kEndOfText ? -1 : b;
}

std::string DosTextFile::ReadLine(DosError& error) {
  std::string line;
  for (;;) {
    int b = Peek(error);
    if (b < 0 || error.code != 0) return line;
    file_.ReadByte(error);
    if (b == '\r') break;
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(b));
  }
  if (Peek(error) == '\n') file_.ReadByte(error);
  return line;
}

std::uint8_t DosTextFile::ReadChar(DosError& error) {
  int b = Peek(error);
  if (b < 0) return kEndOfText;
  file_.ReadByte(error);
  return static_cast<std::uint8_t>(b);
}

bool DosTextFile::AtEnd(DosError& error) {
  return Peek(error) < 0;
}

bool DosTextFile::Close(DosError& error) {
  return file_.Close(error);
}

}  // namespace pc
