#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Reads a fuzz target's bytes from the front: small numbers that steer the target, then pieces.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size)
    {
    }

    // The next byte, or 0 once none is left.
    std::uint8_t Byte()
    {
        if (rest_.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    // The bytes up to the next `separator` (which is skipped), or all that is left.
    std::string_view Piece(char separator)
    {
        const std::size_t end = rest_.find(separator);
        const std::string_view piece = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return piece;
    }

    bool Empty() const { return rest_.empty(); }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// A property that does not hold: said on standard error, then the process aborts, which libFuzzer
// and the replaying test both count as a failure with this input.
[[noreturn]] inline void PropertyFails(const char* target, const std::string& what)
{
    std::fprintf(stderr, "%s: property broken: %s\n", target, what.c_str());
    std::abort();
}

// A target's checks: each says what broke, through PropertyFails, when it does not hold.
struct TProperty {
    const char* target;
    void Expect(bool holds, const std::string& what) const
    {
        if (!holds)
            PropertyFails(target, what);
    }
};
