#pragma once

// The paragraphs of --help that differ between the platforms, in the user's language.

// How files and streams are held while a file is copied, what a stopped run leaves behind and,
// on Windows, the file patterns and the console's text: after the paragraphs on the modes.
const char* HeldFilesHelp();

// The exit statuses of a run that was asked to stop: the last line of "Exit status:".
const char* StoppedStatusHelp();
