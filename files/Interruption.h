#pragma once

// A request to stop the program: SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl+C, Ctrl+Break or the
// closing of the console on Windows. The handlers only note which one came. A run looks at the
// note between blocks and when a read or write that was waiting is cut short, and then ends the
// way a failed run ends.
//
// Installs the handlers, once however often it is called. A signal that the program was started
// with ignored (a background job of a shell) stays ignored. SIGPIPE is ignored from now on, so that
// a pipe whose reader has gone is a write error rather than the end of the program, and so is
// SIGXFSZ, so that a write past a file-size limit is a write error ("File too large").
void InstallInterruptHandlers();

// The number of the signal that asked the program to stop (SIGINT is 2), or 0. On Windows:
// 2 for Ctrl+C, 21 (SIGBREAK) for Ctrl+Break, 1 for the closing of the console and 15 for the
// end of the session. A program that ends because of it exits with 128 + the number.
int InterruptSignal();
