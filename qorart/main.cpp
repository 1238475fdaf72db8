// qorart: the kit's companion on the Linux command line. Writes the viewer's catalogue for a
// directory of art, renders art files as the viewer shows them, and prints their SAUCE records.
#include <cstdio>
#include <string>
#include <vector>

#include "qorart/commands.h"
#include "qorart/files.h"

namespace {

constexpr const char* kHelp =
    "usage: qorart catalogue [DIR] [--force]\n"
    "       qorart render FILE... [-o DIR] [--rows 25|50] [--whole] [--lf-as-crlf]\n"
    "                             [--as-meant]\n"
    "       qorart info FILE...\n"
    "       qorart check [--json] FILE|DIR|PACK...\n"
    "       qorart --help | --version\n"
    "\n"
    "  catalogue   write DIR/CONFIG.DAT (default: the current directory) listing the art files\n"
    "              the viewer can open, with title and artist from their SAUCE records;\n"
    "              --force replaces an existing catalogue\n"
    "  render      write FILE.png, the screen the viewer shows at its prompt after FILE\n"
    "              -o DIR        into DIR rather than beside each file\n"
    "              --rows 25|50  the viewer's M switch (default 25)\n"
    "              --whole       the whole piece as it scrolled by, without the prompt\n"
    "              --lf-as-crlf  a bare LF line end as CR LF, as the author meant\n"
    "              --as-meant    as the author's editor shows it: iCE colours when the SAUCE\n"
    "                            record asks, scrolled-in rows black, bare LF as CR LF\n"
    "  info        print the SAUCE record of each FILE\n"
    "  check       say, for each art file, what DOS shows differently from what its author\n"
    "              meant (iCE colours, SAUCE width, font and flags, sequences the console\n"
    "              driver does not act on, bare LF, TABs, coloured scroll fill, DOS names,\n"
    "              other formats); --json for scripts; exit 1 when something differs\n"
    "\n"
    "Exit status: 0 all done, 1 some file failed (each is named) or, for check, differs,\n"
    "2 bad command line.\n"
    "See qorart(1).\n";

}  // namespace

namespace qorart {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "qorart: %s\nTry 'qorart --help'.\n", Shown(message).c_str());
  return kExitUsage;
}

}  // namespace qorart

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
    return qorart::UsageError("a command is needed: catalogue, render, info or check");
  std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h") {
    std::fputs(kHelp, stdout);
    return qorart::kExitDone;
  }
  if (command == "--version") {
    std::printf("qorart %s\n", QOR_VERSION);
    return qorart::kExitDone;
  }
  if (command == "catalogue") return qorart::CatalogueCommand(args);
  if (command == "render") return qorart::RenderCommand(args);
  if (command == "info") return qorart::InfoCommand(args);
  if (command == "check") return qorart::CheckCommand(args);
  return qorart::UsageError("unknown command '" + command + "'");
}
