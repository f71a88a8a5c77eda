#pragma once

struct TCliOptions;

// velmoria-cli --show FILE...: what each file says of its reading order, one line per file on
// standard output, or with --json one JSON object per line (JSON Lines) with the keys "file",
// "direction", "page_layout", "page_direction_entries", "insertion_output" and "error". Each file
// is read as --standard reads it, lazily with libqpdf, and once through for the inline
// /PageDirection entries. Returns the exit status: 0 when every file could be read, 1 when one
// could not (what kept it from being read is told in its line), 2 when libqpdf is not at hand.
int ShowFiles(const TCliOptions& options);
