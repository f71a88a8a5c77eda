/*
 * Cuts paths at "/" alone and takes each byte singly.
 */
#include "files/ChangeFileExt.h"

TPathSyntax TPathSyntax::Platform() { return {"/", nullptr}; }
