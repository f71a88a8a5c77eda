#pragma once

#include <string>

// What a file without any insertion holds instead of "/ViewerPreferences<<", by a look at its
// bytes alone (no PDF is parsed): the key, exactly so spelled, then white space and "<<", or an
// indirect reference "N G R". Told to the user, never used to patch.
enum class TPreferencesSeen {
    Nothing,    // no such key in plain text (it may be absent, or compressed)
    AfterSpace, // "/ViewerPreferences <<"
    Reference,  // "/ViewerPreferences 12 0 R"
    Unknown,    // the file could not be read again (standard input)
};

struct TPreferencesLook {
    TPreferencesSeen seen = TPreferencesSeen::Unknown;
    std::string text; // the bytes seen, from the key on, with white space shown as one space
};

// Reads the file at `path` once more and tells the first of the two forms it holds.
TPreferencesLook LookForPreferences(const std::string& path);
