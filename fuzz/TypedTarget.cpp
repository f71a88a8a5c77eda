// What people type, and the names they give: velmoria-cli's options, ChangeFileExt on both path
// syntaxes, the password file, the quoting of names and the split of a Windows pattern operand,
// each on the same arbitrary bytes. (Which files a pattern matches is the system's to say, on
// Windows only.)

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "cli/PatternOperand.h"
#include "cli/QuotedName.h"
#include "files/ChangeFileExt.h"
#include "files/PathText.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/WorkFolder.h"
#include "run/PatchError.h"
#include "standard/StandardOptions.h"

namespace fs = std::filesystem;

namespace {

constexpr TProperty Property{"fuzz-typed"};

// The arguments are the input's pieces between NUL bytes, as a program receives them.
void CheckOptions(std::string_view data)
{
    std::vector<std::string> arguments;
    TFuzzInput in(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    while (!in.Empty())
        arguments.emplace_back(in.Piece('\0'));
    const TParsedOptions parsed = ParseOptions(arguments);
    Property.Expect(parsed.options.has_value() != !parsed.problem.empty(),
                    "options and a problem, or neither");
    if (!parsed.options)
        return;
    const TCliOptions& options = *parsed.options;
    using TMode = TCliOptions::TMode;
    if (options.mode == TMode::Help || options.mode == TMode::Version)
        return;
    Property.Expect(options.mode != TMode::Pair || options.files.size() == 2,
                    "a pair of other than two");
    Property.Expect(!options.files.empty(), "no file to work on");
    Property.Expect(options.standard || options.layout.empty(), "--layout without --standard");
    Property.Expect(options.standard || options.restore || options.mode == TMode::Show ||
                        options.passwordFile.empty(),
                    "--password-file where no PDF file is read");
    Property.Expect(!options.json || options.mode == TMode::Show, "--json without --show");
    for (const std::string& file : options.files)
        Property.Expect(std::find(arguments.begin(), arguments.end(), file) != arguments.end(),
                        "a file that was not on the command line");
}

bool Delimits(const TPathSyntax& syntax, char c)
{
    return syntax.delimiters.find(c) != std::string_view::npos;
}

// The result is the path up to its extension's dot (or all of it), then the new extension; the
// part left out holds no delimiter and begins with the dot. Shift-JIS paths keep their second
// bytes: a delimiter or dot there is no such thing, so the property is checked on the plain
// syntax and only for not crashing on Shift-JIS.
void CheckChangeFileExt(std::string_view data)
{
    TFuzzInput in(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    const std::string_view extension = in.Piece('\0'), path = in.Rest();
    for (const TPathSyntax& syntax : {TPathSyntax{"/", nullptr}, TPathSyntax{"\\/:", nullptr}}) {
        const std::string changed = ChangeFileExt(path, extension, syntax);
        Property.Expect(changed.ends_with(extension), "ChangeFileExt loses the new extension");
        const std::string_view kept =
            std::string_view(changed).substr(0, changed.size() - extension.size());
        Property.Expect(path.starts_with(kept),
                        "ChangeFileExt changes the path before the extension");
        const std::string_view dropped = path.substr(kept.size());
        Property.Expect(dropped.empty() || dropped.front() == '.',
                        "ChangeFileExt drops no extension");
        Property.Expect(std::none_of(dropped.begin(), dropped.end(),
                                     [&](char c) { return Delimits(syntax, c); }),
                        "ChangeFileExt drops a folder");
        Property.Expect(dropped.empty() || dropped.find('.', 1) == std::string_view::npos,
                        "ChangeFileExt drops more than the last extension");
    }
    ChangeFileExt(path, extension, TPathSyntax{"\\/:", IsShiftJisLeadByte});
}

// Reads a QuotedName back as the shell would: '...' as it is, \' as ', and $'...' with escapes.
std::string Unquoted(const std::string& quoted)
{
    std::string name;
    for (std::size_t i = 0; i < quoted.size();) {
        if (quoted.compare(i, 2, "\\'") == 0) {
            name += '\'';
            i += 2;
        } else if (quoted[i] == '\'') {
            const std::size_t end = quoted.find('\'', i + 1);
            Property.Expect(end != std::string::npos, "an unterminated '...' in a quoted name");
            name += quoted.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (quoted.compare(i, 2, "$'") == 0) {
            for (i += 2; i < quoted.size() && quoted[i] != '\''; i += 2) {
                Property.Expect(quoted[i] == '\\' && i + 1 < quoted.size(),
                                "a bare byte in $'...'");
                const std::string_view simple = "a\ab\bt\tn\nv\vf\fr\r";
                const std::size_t at = simple.find(quoted[i + 1]);
                if (at != std::string_view::npos && at % 2 == 0) {
                    name += simple[at + 1];
                } else {
                    Property.Expect(i + 3 < quoted.size(), "a short octal escape");
                    name += static_cast<char>(std::stoi(quoted.substr(i + 1, 3), nullptr, 8));
                    i += 2;
                }
            }
            Property.Expect(i < quoted.size(), "an unterminated $'...' in a quoted name");
            ++i;
        } else {
            Property.Expect(false, "a byte outside quotes in a quoted name");
        }
    }
    return name;
}

void CheckQuotedName(std::string_view data)
{
    const std::string name(data), quoted = QuotedName(name);
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    Property.Expect(
        std::none_of(quoted.begin(), quoted.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
        "a control byte left in a quoted name");
    if (quoted == name)
        Property.Expect(!control, "a name with control bytes left unquoted");
    else
        Property.Expect(Unquoted(quoted) == name, "a quoted name that the shell reads as another");
}

// The folder part as typed and the last part give the operand back; only the last part decides
// whether it is a pattern, and it holds no separator.
void CheckPatternOperand(std::string_view data)
{
    const std::string operand(data);
    const TPatternOperand split = SplitPatternOperand(operand);
    Property.Expect(split.folder + split.name == operand, "the parts are not the operand");
    Property.Expect(split.name.find_first_of("\\/:") == std::string::npos,
                    "a separator in the last part");
    Property.Expect(split.folder.empty() ||
                        std::string("\\/:").find(split.folder.back()) != std::string::npos,
                    "a folder part that does not end with a separator");
    Property.Expect(split.pattern == (split.name.find_first_of("*?") != std::string::npos),
                    "a pattern told by other than its last part");
}

// The file's content without one final line break (LF, CRLF or CR), or a refusal when it is
// longer than any password.
void CheckPasswordFile(std::string_view data)
{
    static const TWorkFolder folder;
    const fs::path path = folder.Path() / "password";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(data.data(), static_cast<std::streamsize>(data.size()));
    std::string expected(data);
    if (expected.ends_with('\n'))
        expected.pop_back();
    if (expected.ends_with('\r'))
        expected.pop_back();
    try {
        Property.Expect(ReadPasswordFile(TextOf(path)) == expected, "the password read is another");
        Property.Expect(data.size() <= 4096, "a password file longer than any password is taken");
    } catch (const EPatchError& error) {
        Property.Expect(data.size() > 4096, "a password file that can be read is refused: " +
                                                std::string(error.what()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    CheckOptions(data);
    CheckChangeFileExt(data);
    CheckQuotedName(data);
    CheckPasswordFile(data);
    CheckPatternOperand(data);
    return 0;
}
