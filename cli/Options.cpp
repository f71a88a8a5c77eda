/*
 * Turns the arguments into TCliOptions, or into the text of the first problem met. ParseOptions
 * goes through them twice: once for help and version, then to collect options and files. Most
 * combinations are judged only after the second pass, so the order in which options were typed
 * does not matter. Those checks run in a fixed order (--json, --show, --restore, the mode and its
 * files, --standard), and later ones rely on earlier ones having returned.
 */
#include "cli/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/FilePatterns.h"
#include "cli/Messages.h"

namespace {

TParsedOptions Problem(std::string text) { return {std::nullopt, std::move(text)}; }

// The number of -j or --jobs: a whole number, 0 up to 1024; empty when it is none.
std::optional<unsigned> JobCount(const std::string& text)
{
    unsigned jobs = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, jobs);
    // The number must use up the whole text: "4x" stops at the x and is refused. "-1" is refused
    // too, as from_chars takes no minus sign for an unsigned type, and a number too large for one
    // sets the error.
    if (text.empty() || error != std::errc() || at != end || jobs > 1024)
        return std::nullopt;
    return jobs;
}

// The page layouts a PDF catalog can name.
constexpr std::array<std::string_view, 6> PageLayouts = {
    "SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};

// What --standard cannot be combined with; empty when the options make sense.
std::string StandardProblem(const TCliOptions& options)
{
    // --show and --restore return before this check, which is how they can take --password-file
    // without --standard. An empty value, as in "--layout=", counts as not given.
    if (!options.standard)
        return options.layout.empty() && options.passwordFile.empty()
                   ? ""
                   : Translate("--layout and --password-file go with --standard");
    if (!options.layout.empty() &&
        std::find(PageLayouts.begin(), PageLayouts.end(), options.layout) == PageLayouts.end())
        return Fill(Translate("unknown page layout '%s': SinglePage, OneColumn, TwoColumnLeft, "
                              "TwoColumnRight, TwoPageLeft or TwoPageRight"),
                    {options.layout});
    // In a pair only the first file is read, so "in.pdf -" passes and "- out.pdf" is refused. In a
    // count every file is an input; a batch with "-" has been refused before this.
    const bool readsStandardInput =
        options.mode == TCliOptions::TMode::Pair
            ? !options.files.empty() && options.files[0] == "-"
            : std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    if (readsStandardInput)
        return Translate(
            "--standard reads its input out of order, so it needs a file, not standard input");
    return "";
}

// --show FILE...: what it cannot be combined with, or the options.
TParsedOptions ShowProblem(TCliOptions options, bool otherMode)
{
    options.mode = TCliOptions::TMode::Show;
    // `otherMode` stands for --count, -o and --restore together. --password-file is let through,
    // since --show can use it.
    if (otherMode || options.standard || !options.layout.empty())
        return Problem(Translate("--show writes nothing and appends nothing: it takes no "
                                 "--count, -o, --restore, --standard or --layout"));
    if (options.files.empty())
        return Problem(Translate("expected one or more files"));
    if (std::find(options.files.begin(), options.files.end(), "-") != options.files.end())
        return Problem(Translate(
            "--show reads its input out of order, so it needs a file, not standard input"));
    return {options, {}};
}

} // namespace

TParsedOptions ParseOptions(const std::vector<std::string>& arguments)
{
    TCliOptions options;
    // --help and --version answer whatever else the command line holds.
    for (const std::string& arg : arguments) {
        // After "--" a "--help" is a file's name. This pass does not know which arguments are
        // values, so "-o --help" asks for help as well.
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help" || arg == "--version") {
            options.mode =
                arg == "--version" ? TCliOptions::TMode::Version : TCliOptions::TMode::Help;
            return {options, {}};
        }
    }
    bool count = false, batch = false, show = false, optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" and an empty argument count as files, not as options.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!AddFileOperand(options.files, arg))
                return Problem(Fill(Translate("no file matches '%s'"), {arg}));
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "-c" || arg == "--count") {
            count = true;
        } else if (arg == "--standard") {
            options.standard = true;
        } else if (arg == "--show") {
            show = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--restore") {
            options.restore = true;
        } else if (arg == "--layout" || arg == "--password-file") {
            // The next argument is the value whatever it looks like, even with a leading "-".
            // Moving `i` on also keeps the loop from reading it again as an option or a file.
            if (++i == arguments.size())
                return Problem(Fill(Translate("option '%s' needs a value"), {arg}));
            (arg == "--layout" ? options.layout : options.passwordFile) = arguments[i];
        } else if (arg.starts_with("--layout=")) {
            options.layout = arg.substr(9);
        } else if (arg.starts_with("--password-file=")) {
            options.passwordFile = arg.substr(16);
        } else if (arg == "-j" || arg == "--jobs" || arg.starts_with("--jobs=") ||
                   (arg.starts_with("-j") && arg.size() > 2)) {
            // "-j8" and "--jobs=8" both give "8"; the second character tells them apart, being "j"
            // in one and "-" in the other. The bare "-j" and "--jobs" give "" here and take the
            // next argument below.
            std::string value = arg.size() > 2 && arg[1] == 'j' ? arg.substr(2)
                                : arg.starts_with("--jobs=")    ? arg.substr(7)
                                                                : "";
            if (arg == "-j" || arg == "--jobs") {
                if (++i == arguments.size())
                    return Problem(Fill(Translate("option '%s' needs a number"), {arg}));
                value = arguments[i];
            }
            const std::optional<unsigned> jobs = JobCount(value);
            if (!jobs)
                return Problem(Fill(Translate("'%s' is no number of files at once for -j: 0 (one "
                                              "per processor) up to 1024"),
                                    {value}));
            options.jobs = *jobs;
        } else if (arg == "-o" || arg == "--output-dir") {
            if (++i == arguments.size())
                return Problem(Fill(Translate("option '%s' needs a folder"), {arg}));
            options.outputFolder = arguments[i];
            // Kept apart from the folder's text, so that "--output-dir=" with nothing after it is
            // still a batch and gets the message about an empty folder.
            batch = true;
        } else if (arg.starts_with("--output-dir=")) {
            options.outputFolder = arg.substr(13);
            batch = true;
        } else {
            return Problem(Fill(Translate("unknown option '%s'"), {arg}));
        }
    }

    if (options.json && !show)
        return Problem(Translate("--json goes with --show"));
    if (show)
        return ShowProblem(options, count || batch || options.restore);
    // -o is not among the refused ones: --restore works on a pair or on a batch.
    if (options.restore && (count || options.standard || !options.layout.empty()))
        return Problem(Translate("--restore takes no --count, --standard or --layout"));
    if (count && batch)
        return Problem(Translate("--count writes nothing, so it takes no output folder"));
    if (count || batch) {
        // Both flags at once were refused above, so exactly one of them is set here.
        options.mode = count ? TCliOptions::TMode::Count : TCliOptions::TMode::Batch;
        if (options.files.empty())
            return Problem(Translate("expected one or more files"));
        if (batch && options.outputFolder.empty())
            return Problem(Translate("the output folder is empty"));
        // A count may read standard input, as it needs no name for an output; a batch may not.
        for (const std::string& file : options.files) {
            if (batch && file == "-")
                return Problem(
                    Translate("standard input has no name to write under; use INPUT OUTPUT"));
        }
    } else if (options.files.size() != 2) {
        // Without --count and -o the mode is still Pair, its default, and exactly two files are
        // needed: files[0] is the input and files[1] the output.
        return Problem(Translate("expected an input and an output file"));
    }
    if (options.restore) {
        // There is at least one file by now, two in a pair and one or more in a batch, so the
        // first can be read. "-" as a pair's output is allowed.
        if (options.files[0] == "-") // a batch's is refused above
            return Problem(Translate(
                "--restore reads its input out of order, so it needs a file, not standard input"));
        return {options, {}};
    }
    if (const std::string problem = StandardProblem(options); !problem.empty())
        return Problem(problem);
    return {options, {}};
}
