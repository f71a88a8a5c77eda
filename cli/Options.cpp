#include "cli/Options.h"

namespace {

TParsedOptions Problem(std::string text) { return {std::nullopt, std::move(text)}; }

} // namespace

TParsedOptions ParseOptions(const std::vector<std::string>& arguments)
{
    TCliOptions options;
    bool count = false, batch = false, optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.mode = TCliOptions::TMode::Help;
            return {options, {}};
        } else if (arg == "--version") {
            options.mode = TCliOptions::TMode::Version;
            return {options, {}};
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "-c" || arg == "--count") {
            count = true;
        } else if (arg == "-o" || arg == "--output-dir") {
            if (++i == arguments.size())
                return Problem("option '" + arg + "' needs a folder");
            options.outputFolder = arguments[i];
            batch = true;
        } else if (arg.starts_with("--output-dir=")) {
            options.outputFolder = arg.substr(13);
            batch = true;
        } else {
            return Problem("unknown option '" + arg + "'");
        }
    }

    if (count && batch)
        return Problem("--count writes nothing, so it takes no output folder");
    if (count || batch) {
        options.mode = count ? TCliOptions::TMode::Count : TCliOptions::TMode::Batch;
        if (options.files.empty())
            return Problem("expected one or more files");
        if (batch && options.outputFolder.empty())
            return Problem("the output folder is empty");
        for (const std::string& file : options.files) {
            if (batch && file == "-")
                return Problem("standard input has no name to write under; use INPUT OUTPUT");
        }
        return {options, {}};
    }
    if (options.files.size() != 2)
        return Problem("expected an input and an output file");
    return {options, {}};
}
