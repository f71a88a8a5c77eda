#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The rule that marks a PDF for right-to-left page progression: every input byte is copied
// unchanged and in order, and right after each inline viewer-preferences dictionary opening
// ("ViewerPreferences<<" in any letter case) the entry "/PageDirection/R2L" is inserted.
// Nothing else of the PDF is parsed, so offsets and the cross-reference table are not adjusted.
//
// One object serves one run: make it, feed it every input byte in file order, and the output is
// complete after the last byte. Nothing is held back, so there is no closing call.
class TDirectionPatch {
public:
    // Writes `length` bytes from `data` to the output. It may throw to end the run.
    using TOutputWriter = std::function<void(const std::uint8_t* data, std::size_t length)>;

    static constexpr std::string_view TriggerText = "VIEWERPREFERENCES<<";
    static constexpr std::string_view InsertionText = "/PageDirection/R2L";

    explicit TDirectionPatch(TOutputWriter writer);

    // Copies one byte to the output (one write of one byte), followed by a write of the insertion
    // text when that byte completes a trigger.
    void Feed(std::uint8_t b);

    // Gives exactly the output that feeding each byte in order would give, triggers that straddle
    // two calls included, but writes whole stretches of input at once and finds triggers by
    // searching for "<<" instead of walking the window byte by byte.
    void Feed(const std::uint8_t* data, std::size_t length);

    // The block form without the writer: takes the next `length` input bytes and sets `after` to
    // where the insertion text goes, as counts of bytes of `data` before each insertion, in order.
    // The caller writes the output; Insertions() counts these as made.
    void Scan(const std::uint8_t* data, std::size_t length, std::vector<std::size_t>& after);

    // How many times the insertion text has been written (or found by Scan).
    std::int64_t Insertions() const { return insertions_; }

private:
    static constexpr std::size_t WindowSize = TriggerText.size();

    // Puts `b` into the match window; true when the window then reads the trigger text.
    bool Shift(std::uint8_t b);

    // The most recent input bytes, oldest first, upper-cased; spaces at the start.
    std::array<std::uint8_t, WindowSize> window_;
    TOutputWriter writer_;
    std::int64_t insertions_ = 0;
    std::vector<std::size_t> after_; // Feed's own use of Scan
};
