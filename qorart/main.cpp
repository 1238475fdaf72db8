// qorart: the kit's companion on the Linux command line. Writes the viewer's catalogue for a
// directory of art, renders art files as the viewer shows them, and prints their SAUCE records.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "qorart/commands.h"
#include "qorart/files.h"

namespace {

constexpr const char* kCatalogueHelp =
    "usage: qorart catalogue [--force] [--] [DIR]\n"
    "\n"
    "Writes DIR/CONFIG.DAT (default: the current directory) listing the art files the viewer\n"
    "can open, with title and artist from their SAUCE records, and names each file left out.\n"
    "  -f, --force   replace an existing catalogue\n";

constexpr const char* kRenderHelp =
    "usage: qorart render [-o DIR] [--rows 25|50] [--whole] [--lf-as-crlf] [--as-meant]\n"
    "                     [--scale N] [--aspect dos|square] [--animate [--baud N]] [--] FILE...\n"
    "\n"
    "Writes FILE.png, the screen the viewer shows at its prompt after FILE.\n"
    "  -o, --output DIR  into DIR rather than beside each file (of two files named X.ANS,\n"
    "                    the second gives X.ANS-2.png, and so on)\n"
    "  --rows 25|50      the viewer's M switch (default 25)\n"
    "  --whole           the whole piece as it scrolled by, without the prompt\n"
    "  --lf-as-crlf      a bare LF line end as CR LF, as the author meant\n"
    "  --as-meant        as the author's editor shows it: iCE colours when the SAUCE record\n"
    "                    asks, scrolled-in rows black, bare LF as CR LF\n"
    "  --scale N         each dot N x N times (1 to 8)\n"
    "  --aspect dos      the 4:3 picture the window shows (720x540 at scale 1), enlarged by\n"
    "                    whole multiples and brought to 4:3 smoothly; square (the default):\n"
    "                    the screen's own dots\n"
    "  --animate         FILE.gif instead: the display arriving as over a modem, on the\n"
    "                    virtual clock, at most 50 frames a second, each the part that changed\n"
    "  --baud N          its speed in bits a second (default 9600)\n";

constexpr const char* kInfoHelp =
    "usage: qorart info [--] FILE...\n"
    "\n"
    "Prints the SAUCE record of each FILE (title, author, group, date, size, type, flags,\n"
    "comments), or says it has none.\n";

constexpr const char* kCheckHelp =
    "usage: qorart check [--json] [--] FILE|DIR|PACK...\n"
    "\n"
    "Says, for each art file, what DOS shows differently from what its author meant (iCE\n"
    "colours, SAUCE width, font and flags, sequences the console driver does not act on, bare\n"
    "LF, TABs, coloured scroll fill, DOS names, other formats).\n"
    "  --json   for scripts\n";

constexpr const char* kHelpFooter =
    "\n"
    "Exit status: 0 all done, 1 some file failed (each is named) or, for check, differs,\n"
    "2 bad command line.\n"
    "See qorart(1).\n";

struct Command {
  std::string_view name;
  const char* help;
  int (*run)(const std::vector<std::string>&);
};

constexpr Command kCommands[] = {
    {"catalogue", kCatalogueHelp, qorart::CatalogueCommand},
    {"render", kRenderHelp, qorart::RenderCommand},
    {"info", kInfoHelp, qorart::InfoCommand},
    {"check", kCheckHelp, qorart::CheckCommand},
};

// --help or -h among a command's options (before a "--").
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

namespace qorart {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "qorart: %s\nTry 'qorart --help'.\n", Shown(message).c_str());
  return kExitUsage;
}

}  // namespace qorart

int main(int argc, char** argv) {
  // Messages name files in the terminal's own character set: UTF-8 or bytes.
  std::setlocale(LC_CTYPE, "");
  qorart::SetMessagesAreUtf8(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);

  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
    return qorart::UsageError("a command is needed: catalogue, render, info or check");
  std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h") {
    for (const Command& c : kCommands) {
      std::fputs(c.help, stdout);
      std::fputs("\n", stdout);
    }
    std::fputs("usage: qorart --help | --version\n", stdout);
    std::fputs(kHelpFooter, stdout);
    return qorart::kExitDone;
  }
  if (command == "--version") {
    std::printf("qorart %s\n", QOR_VERSION);
    return qorart::kExitDone;
  }
  for (const Command& c : kCommands) {
    if (command != c.name) continue;
    if (AsksForHelp(args)) {
      std::fputs(c.help, stdout);
      std::fputs(kHelpFooter, stdout);
      return qorart::kExitDone;
    }
    return c.run(args);
  }
  return qorart::UsageError("unknown command '" + command + "'");
}
