#pragma once

#include <initializer_list>
#include <string>

#include "files/Translatable.h"

// A refusal's reason or a warning (%s where the name goes, see ReasonWithName) in the user's
// language. Such a text is made of parts joined by "; ", the last perhaps followed by ":" and a
// list on lines of their own: each run of parts that the catalogs have is translated, and so is a
// part that begins with one ("%s: the update cannot be written: ..."), or that is one of `counted`
// for the count it holds, or one of `valued` for the value it holds. libqpdf's words, which no
// catalog has, stay as they are, "; " within them too.
std::string TranslatedReason(const std::string& reason,
                             std::initializer_list<TCountedText> counted = {},
                             std::initializer_list<TValuedText> valued = {});
