#pragma once

// While a run has touched nothing that a request to stop would need cleaned up (it says so
// through TPatchServices::WhileAbandonable, as --standard does while libqpdf plans), such a
// request ends velmoria-cli at once: it says "interrupted" and exits with 128 + the signal's
// number, leaving libqpdf's work unfinished. At any other time the run sees the request at its
// next look (see InterruptSignal), as before.

// Installs the handling; once, after InstallInterruptHandlers and SetUpMessages.
void InstallQuickStop();

// What a run says through WhileAbandonable, on the thread that runs it. A request that came before
// it turned true ends the program here, when nothing else holds it back (see TStopHold).
void SetAbandonable(bool abandonable);

// What a stop at once would lose, held for as long as it lasts: a file's run, from before it
// opens anything to its end (the time it says it is abandonable excepted), and a file's report
// that waits to be printed. With several files at once (-j), the program ends at once only while
// some run is abandonable and nothing is held: on the request, or as the last hold is let go.
class TStopHold {
public:
    TStopHold();
    ~TStopHold();
    TStopHold(const TStopHold&) = delete;
    TStopHold& operator=(const TStopHold&) = delete;
};

// For the platform's handling (QuickStopPosix.cpp, QuickStopWindows.cpp): whether a request to
// stop may end the program now, and the end itself.
bool MayEndAtOnce();
[[noreturn]] void EndAtOnce(int signal);
