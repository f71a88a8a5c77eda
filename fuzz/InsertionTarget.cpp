// The insertion rule on arbitrary bytes cut into arbitrary blocks: the output of the block forms
// (Feed and Scan) is the output of a plain byte-by-byte reading of the rule, the count agrees,
// and the look at what a file holds instead of a trigger does not depend on the cuts.
//
// Input: a byte n, then n % 8 + 1 bytes that give the blocks' lengths in turn, then the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "patch/DirectionPatch.h"
#include "patch/PreferencesLook.h"

namespace {

constexpr TProperty Property{"fuzz-insertion"};

// The rule as written down: after every byte, upper-case a-z in the last 19 bytes and compare.
std::string Reference(std::string_view input, std::int64_t& insertions)
{
    const std::string_view trigger = TDirectionPatch::TriggerText;
    std::string output;
    for (std::size_t i = 0; i < input.size(); ++i) {
        output += input[i];
        if (i + 1 < trigger.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < trigger.size() && same; ++k) {
            char c = input[i + 1 - trigger.size() + k];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            same = c == trigger[k];
        }
        if (same) {
            output += TDirectionPatch::InsertionText;
            ++insertions;
        }
    }
    return output;
}

class TCuts {
public:
    explicit TCuts(TFuzzInput& in)
    {
        const int count = in.Byte() % 8 + 1;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t b = in.Byte();
            // Mostly short blocks, where triggers straddle them; now and then a long one.
            lengths_.push_back(b >= 250 ? std::size_t{b} * 64 : std::size_t{b} + 1);
        }
    }

    // Calls `take(data, length)` for each block of `input` in turn.
    template <typename Take> void Each(std::string_view input, Take take) const
    {
        const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
        for (std::size_t at = 0, i = 0; at < input.size(); ++i) {
            const std::size_t length = std::min(lengths_[i % lengths_.size()], input.size() - at);
            take(data + at, length);
            at += length;
        }
    }

private:
    std::vector<std::size_t> lengths_;
};

TPreferencesLook Look(std::string_view input, const TCuts* cuts)
{
    TPreferencesSearch search;
    if (cuts == nullptr)
        search.Feed(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    else
        cuts->Each(input, [&](const std::uint8_t* data, std::size_t length) {
            search.Feed(data, length);
        });
    return search.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const TCuts cuts(in);
    const std::string_view input = in.Rest();
    std::int64_t expected = 0;
    const std::string reference = Reference(input, expected);

    std::string fed;
    TDirectionPatch feeding([&](const std::uint8_t* bytes, std::size_t length) {
        Property.Expect(length > 0, "an empty write");
        fed.append(reinterpret_cast<const char*>(bytes), length);
    });
    cuts.Each(input,
              [&](const std::uint8_t* bytes, std::size_t length) { feeding.Feed(bytes, length); });
    Property.Expect(fed == reference, "Feed in blocks writes another output than the rule");
    Property.Expect(feeding.Insertions() == expected, "Feed in blocks counts another number");

    std::string scanned;
    TDirectionPatch scanning(nullptr);
    std::vector<std::size_t> after;
    cuts.Each(input, [&](const std::uint8_t* bytes, std::size_t length) {
        scanning.Scan(bytes, length, after);
        std::size_t from = 0;
        for (const std::size_t at : after) {
            Property.Expect(at >= from && at <= length,
                            "Scan places an insertion outside its block");
            scanned.append(reinterpret_cast<const char*>(bytes) + from, at - from);
            scanned += TDirectionPatch::InsertionText;
            from = at;
        }
        scanned.append(reinterpret_cast<const char*>(bytes) + from, length - from);
    });
    Property.Expect(scanned == reference,
                    "Scan in blocks places insertions elsewhere than the rule");
    Property.Expect(scanning.Insertions() == expected, "Scan in blocks counts another number");

    const TPreferencesLook whole = Look(input, nullptr), cut = Look(input, &cuts);
    Property.Expect(whole.seen == cut.seen && whole.text == cut.text,
                    "the look tells another form when the file comes in other blocks");
    Property.Expect((whole.seen == TPreferencesSeen::Nothing) == whole.text.empty(),
                    "the look tells a form without its text, or text without a form");
    return 0;
}
