// Whether terminfo describes a terminal type (terminfo_check.h).

#include "pc/host/terminal/terminfo_check.h"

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

}  // namespace pc
