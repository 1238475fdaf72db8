#pragma once
// The terminal put back from inside a signal handler.
//
// A signal the terminal host does not turn into a Ctrl-Break (SIGQUIT, SIGUSR1, SIGALRM, SIGABRT,
// a crash such as SIGSEGV ...) would end the process with the terminal still raw and on the
// program's screen. While the rescue is armed, every such signal first puts the terminal back
// (its modes, and the bytes that leave the program's screen), then takes its course: the
// handler that was there before ours (a sanitizer's report, say), or the signal's default
// action, so that the exit status still says what happened. A signal that was ignored when the
// rescue was armed stays ignored. Only what a signal handler may do is done in one.

#include <termios.h>

#include <string_view>

namespace pc {

// Arms the rescue for the terminal `tty_fd`: `modes` is the mode to put it back in, `leave` the
// bytes that take it out of the program's screen (attributes, cursor, keypad, mouse, alternate
// screen).
void ArmTerminalRescue(int tty_fd, const termios& modes, std::string_view leave);
// Gives every signal back the handler it had; the terminal is the caller's to put back.
void DisarmTerminalRescue();

}  // namespace pc
