#pragma once

// The process-wide settings that a program makes once, at its start, before any thread of its own.
//
// The standard mode plans beside its copy, on a second thread. glibc gives such a thread a memory
// arena of its own, and there the large buffers that libqpdf frees after planning for a large
// catalog value are not reused by the reading back, as they are on the calling thread: the run's
// peak grows by about the size of the value (bench/README.md). So every thread takes its memory
// from one arena; the copy on the calling thread hardly allocates, so the threads do not contend
// for it. A program that runs several files at once, each on a thread of its own, leaves the arenas
// as they are: there one arena would make every thread wait for it (a batch of small files, two at
// once, took four times as long). Windows' heap needs nothing of the kind.
void TuneProcess(unsigned runsAtOnce);
