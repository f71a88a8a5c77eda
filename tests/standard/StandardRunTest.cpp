// The standard mode's one run, as velmoria-cli and both windows call it: when it touches an
// existing output. A refusal that libqpdf's reading back makes (a fault of this tool, which no
// file can be made to show) comes from a work that refuses every check.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "standard/LinkedQpdfWork.h"
#include "standard/StandardRefusal.h"
#include "standard/StandardRun.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace {

// libqpdf's plan, and a reading back that never finds what was planned.
class TRefusingCheck final : public TQpdfWork {
public:
    // The plan is a real one, so a run that is given this work gets as far as the reading back,
    // and the refusal can come from nowhere earlier.
    TStandardPlan Plan(TExclusiveFile& input, const TStandardOptions& options) const override
    {
        return LinkedQpdfWork().Plan(input, options);
    }
    // This overload and the one below, which takes a second file and a number, both end in Refuse,
    // so it does not matter which of them a run calls.
    void Check(TExclusiveFile& input, const TStandardOptions&, const TStandardPlan&) const override
    {
        Refuse(input);
    }
    void Check(TExclusiveFile& input, const TStandardOptions&, const TStandardPlan&,
               TExclusiveFile&, std::int64_t) const override
    {
        Refuse(input);
    }
    std::unique_ptr<TDigest> NewDigest() const override { return LinkedQpdfWork().NewDigest(); }
    bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                    const std::vector<std::int64_t>& places) const override
    {
        return LinkedQpdfWork().OpensWithoutReconstruction(file, size, places);
    }
    std::optional<std::int64_t>
    AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                          const std::optional<std::string>& password) const override
    {
        return LinkedQpdfWork().AppendedRevisionStart(input, size, password);
    }
    TFileSays Says(TExclusiveFile& input, std::int64_t size,
                   const std::vector<std::int64_t>& places,
                   const std::optional<std::string>& password) const override
    {
        return LinkedQpdfWork().Says(input, size, places, password);
    }

private:
    // It never returns, and it uses the input for its name alone. The exception carries no word on
    // the output here, which is why the test asks for OutputFate() separately.
    [[noreturn]] static void Refuse(const TExclusiveFile& input)
    {
        throw EStandardRefusal(TRefusal::NoValidRevision, input.Name(),
                               {{{"no valid revision could be made for %s"}}});
    }
};

TEST(StandardRun, TouchesAnExistingOutputOnlyOnceThePlanIsReadBack)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf"), output = dir.Path("out.pdf");
    // The catalog has viewer preferences but no /Direction, so there is something to append. With
    // /Direction /R2L already there, the run would have only an identical copy to make.
    WriteFile(input, SmallPdf("/ViewerPreferences <</FitWindow true>>"));
    WriteFile(output, "yesterday's book");
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(input);
    ASSERT_TRUE(in);
    bool created = false;
    // An empty optional from CreateNew stands for a name that is already taken, which leaves
    // Create as the one way to an output.
    const TStandardOutput opening{
        .CreateNew = [] { return std::optional<TExclusiveFile>(); },
        .Create =
            [&] {
                // Set before the file is opened, so that even a creation that fails counts as
                // touching the output.
                created = true;
                TFileResult<TExclusiveFile> made =
                    TExclusiveFile::CreateForWriting(output, {}, &*in);
                // EXPECT rather than ASSERT, because a fatal assertion returns nothing and this
                // lambda must return a file.
                EXPECT_TRUE(made);
                return std::move(*made);
            },
    };
    try {
        StandardRun(*in, opening, {}, TPatchServices{}, TRefusingCheck());
        ADD_FAILURE() << "refused";
    } catch (const EStandardRefusal& refusal) {
        EXPECT_EQ(refusal.Kind(), TRefusal::NoValidRevision);
        EXPECT_EQ(refusal.OutputFate(), TOutputFate::Untouched);
    }
    // Both checks are needed: the flag shows that Create was not called, and the bytes show that
    // nothing else changed the file.
    EXPECT_FALSE(created);
    EXPECT_EQ(ReadFile(output), "yesterday's book");
}

} // namespace
