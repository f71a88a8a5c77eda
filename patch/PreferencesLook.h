#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What a file without any insertion holds instead of "/ViewerPreferences<<", by a look at its
// bytes alone (no PDF is parsed): the key, exactly so spelled, then white space and "<<", or an
// indirect reference "N G R". Told to the user, never used to patch.
enum class TPreferencesSeen {
    Nothing,    // no such key in plain text (it may be absent, or compressed)
    AfterSpace, // "/ViewerPreferences <<"
    Reference,  // "/ViewerPreferences 12 0 R"
};

struct TPreferencesLook {
    TPreferencesSeen seen = TPreferencesSeen::Nothing;
    std::string text; // the bytes seen, from the key on, with white space shown as one space
};

// The look, made while the file is copied: fed every block in file order, it finds the first of
// the two forms, a key across two blocks included. It keeps only the last few bytes of a block.
class TPreferencesSearch {
public:
    // The most bytes that a form takes: the key's 17 and room for white space and "N G R" after
    // it. The keys that start before some point are all told by the bytes up to this far past it.
    static constexpr std::size_t Reach = 17 + 48;

    void Feed(const std::uint8_t* data, std::size_t length);
    // True once a form has been found: later bytes change nothing.
    bool Found() const { return found_.has_value(); }
    // What the file holds, once every byte has been fed.
    TPreferencesLook Finish();

private:
    // Looks at the keys that start in bytes[0, starts) and have their whole form in `bytes`, or
    // any of it when `last`.
    void Examine(const std::uint8_t* bytes, std::size_t length, std::size_t starts, bool last);

    std::optional<TPreferencesLook> found_;
    std::string tail_; // the last bytes fed, where a key may start whose form is not yet whole
};
