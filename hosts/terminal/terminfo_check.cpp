// Whether terminfo describes a terminal type (terminfo_check.h).

#include "hosts/terminal/terminfo_check.h"

#include <curses.h>
#include <term.h>

namespace pc {

bool HasTerminfoDescription(const char* name, int fd) {
  int status = 0;
  // With a status to fill in, a missing description is reported rather than fatal.
  if (setupterm(name, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

bool CanAddressCursor(const char* name, int fd) {
  int status = 0;
  if (setupterm(name, fd, &status) != OK) return false;
  // A generic type (such as "dumb") names no real terminal and moves nothing.
  const char* cup = tigetstr("cup");
  const bool can = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && !generic_type;
  del_curterm(cur_term);
  return can;
}

}  // namespace pc
