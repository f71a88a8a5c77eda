// Inputs past 4 GiB: sizes and offsets must be 64-bit all the way through a run of either mode,
// on 32-bit Windows too, where a std::size_t or a DWORD counts no further than 32 bits.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "files/PathText.h"
#include "patch/PatchFile.h"
#include "tests/SparseFile.h"
#include "tests/TempDir.h"
#ifdef VELMORIA_STANDARD
#include "standard/LinkedQpdfWork.h"
#include "standard/StandardRun.h"
#endif

// The trigger starts at offset 4294979641, so a position cut to 32 bits would come out as 12345,
// deep in the zeros before it.
TEST(LargeFile, TriggerPastFourGibibytesIsPatched)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    const std::int64_t at = (std::int64_t{1} << 32) + 12345; // past what 32 bits count
    const std::string trigger = "/ViewerPreferences<<";
    // 20 bytes of trigger and 100 zeros follow `at`, which leaves input to be copied after the
    // insertion.
    const std::int64_t size = at + static_cast<std::int64_t>(trigger.size()) + 100;
    WriteSparseFile(input, size, {{at, trigger}});
    int notices = 0;
    PatchFile(input, output,
              {.ProcessMessages = [] {}, .ShowMessage = [&](const std::string&) { ++notices; }});

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(PathOf(output))), size + 18);
    // 42 bytes: two zeros, the 20-byte trigger, the 18 inserted bytes and two zeros, so a shift by
    // even one byte on either side shows.
    EXPECT_EQ(ReadFileAt(output, at - 2, trigger.size() + 18 + 4),
              std::string(2, '\0') + trigger + "/PageDirection/R2L" + std::string(2, '\0'));
    // Ten bytes are asked for with four left, so the short answer also proves that the file ends
    // there.
    EXPECT_EQ(ReadFileAt(output, size + 18 - 4, 10), std::string(4, '\0'));
}

#ifdef VELMORIA_STANDARD
// A page whose content stream of zeros takes the file past 4 GiB, then the cross-reference table.
TEST(LargeFile, StandardRevisionPastFourGibibytesIsAppended)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    std::string head = "%PDF-1.7\n";
    std::vector<std::int64_t> places;
    for (const char* object :
         {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
          "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R>>"}) {
        // The offset is taken before the object is appended, and the count after the push is the
        // object's number: the first place belongs to object 1.
        places.push_back(static_cast<std::int64_t>(head.size()));
        head += std::to_string(places.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    places.push_back(static_cast<std::int64_t>(head.size()));
    const std::int64_t length = (std::int64_t{1} << 32) + 1000;
    head += "4 0 obj\n<</Length " + std::to_string(length) + ">>\nstream\n";
    // The stream's zeros are not built in memory: `head` and `tail` are written at their own
    // offsets, with the gap between them left to the sparse file.
    const std::int64_t tailAt = static_cast<std::int64_t>(head.size()) + length;
    std::string tail = "\nendstream\nendobj\n";
    // Taken while `tail` ends at "endobj", as this is the offset where the table's "xref" keyword
    // comes next.
    const std::int64_t xref = tailAt + static_cast<std::int64_t>(tail.size());
    tail += "xref\n0 5\n0000000000 65535 f \n";
    for (const std::int64_t place : places) {
        char entry[24];
        // A table entry has exactly 20 bytes, hence the zero-padded ten-digit offset and the space
        // before the line end; 24 leaves room for the terminating null.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(place));
        tail += entry;
    }
    tail += "trailer\n<</Size 5/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const std::int64_t size = tailAt + static_cast<std::int64_t>(tail.size());
    WriteSparseFile(input, size, {{0, head}, {tailAt, tail}});

    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(input);
    ASSERT_TRUE(in);
    const TStandardOutput to{
        .CreateNew =
            [&] {
                TFileResult<TExclusiveFile> made = TExclusiveFile::CreateNew(output);
                return made ? std::optional<TExclusiveFile>(std::move(*made)) : std::nullopt;
            },
        .Create =
            [&] {
                TFileResult<TExclusiveFile> made =
                    TExclusiveFile::CreateForWriting(output, {}, &*in);
                EXPECT_TRUE(made);
                return std::move(*made);
            },
    };
    EXPECT_EQ(StandardRun(*in, to, {}, TPatchServices{}, LinkedQpdfWork()).changes,
              "/Direction /R2L");

    // The input's bytes, then the new catalog at the input's end, its place and the previous
    // section's all past 4 GiB.
    const auto written = static_cast<std::int64_t>(std::filesystem::file_size(PathOf(output)));
    // Must stop the test here: a negative difference would turn into a huge length in the cast
    // below.
    ASSERT_GT(written, size);
    EXPECT_EQ(ReadFileAt(output, tailAt, tail.size()), tail);
    const std::string revision = ReadFileAt(output, size, static_cast<std::size_t>(written - size));
    EXPECT_EQ(revision.rfind("1 0 obj\n", 0), 0u) << revision;
    EXPECT_NE(revision.find("/ViewerPreferences <</Direction /R2L>>"), std::string::npos)
        << revision;
    // `size` already has ten digits, so it matches the entry without padding. `section` counts
    // from the start of the revision, which is why `size` is added to it for startxref below.
    const std::size_t section = revision.find("xref\n1 1\n" + std::to_string(size) + " 00000 n");
    ASSERT_NE(section, std::string::npos) << revision;
    // The closing space keeps a longer number that begins with the same digits from matching.
    EXPECT_NE(revision.find("/Prev " + std::to_string(xref) + " "), std::string::npos) << revision;
    EXPECT_NE(
        revision.find("startxref\n" + std::to_string(size + static_cast<std::int64_t>(section))),
        std::string::npos)
        << revision;
}
#endif
