#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// velmoria-cli's own texts in the user's language. The texts are written in English in the code
// and looked up in the catalogs of po/: through gettext on Linux, where the language comes from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; on Windows from the catalogs compiled into the program,
// in the user's interface language.

// Chooses the language; once, first thing in main.
void SetUpMessages();

// `text` in the user's language, or as it is when no catalog has it.
const char* Translate(const char* text);
// The text for `count` things: `one` or `many` in English, in whatever forms a language has.
const char* TranslatePlural(const char* one, const char* many, std::int64_t count);

// `text` with each %s in turn replaced by the next of `values`.
std::string Fill(const char* text, std::initializer_list<std::string> values);
