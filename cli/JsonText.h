#pragma once

#include <string>
#include <string_view>

// `bytes` as a JSON string, quotes included. Quotes, backslashes and control characters are
// escaped; text that is UTF-8 stays as it is. A byte that is not part of UTF-8 (a Shift-JIS
// file name, say) becomes \udcXX, the lone surrogate that Python's "surrogateescape" gives it,
// so that a script can still get the name's bytes back (os.fsencode).
std::string JsonString(std::string_view bytes);
