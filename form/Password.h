#pragma once

#include <string>

// A password the user typed into the password box, for one run: never copied, never shown, and
// its bytes overwritten when it goes. A moved-from password is empty.
class TPassword {
public:
    // Takes the text of `typed` and wipes `typed`.
    explicit TPassword(std::string& typed);
    ~TPassword();
    TPassword(TPassword&& other) noexcept;
    TPassword& operator=(TPassword&& other) noexcept;
    TPassword(const TPassword&) = delete;
    TPassword& operator=(const TPassword&) = delete;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Overwrites every character `text` holds, up to its capacity, with zeros and empties it, in a
// way the compiler does not leave out. For the copies a password passes through on its way.
template <typename TChar> void WipeText(std::basic_string<TChar>& text)
{
    text.resize(text.capacity()); // within the capacity: no new buffer
    volatile TChar* characters = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        characters[i] = TChar();
    text.clear();
}
