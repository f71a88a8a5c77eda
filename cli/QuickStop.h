#pragma once

// While a run has touched nothing that a request to stop would need cleaned up (it says so
// through TPatchServices::WhileAbandonable, as --standard does while libqpdf plans), such a
// request ends velmoria-cli at once: it says "interrupted" and exits with 128 + the signal's
// number, leaving libqpdf's work unfinished. At any other time the run sees the request at its
// next look (see InterruptSignal), as before.

// Installs the handling; once, after InstallInterruptHandlers and SetUpMessages.
void InstallQuickStop();

// What the run says through WhileAbandonable. A request that came before it turned true ends the
// program here.
void SetAbandonable(bool abandonable);
