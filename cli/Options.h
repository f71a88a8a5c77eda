#pragma once

#include <optional>
#include <string>
#include <vector>

// "-" as a file names a standard stream: standard input as INPUT, standard output as OUTPUT.
inline constexpr const char* StdioName = "-";

// What velmoria-cli was asked to do.
struct TCliOptions {
    enum class TMode {
        Pair,  // INPUT OUTPUT
        Batch, // -o DIR FILE...
        Count, // --count FILE...
        Show,  // --show FILE...
        Help,
        Version,
    };
    TMode mode = TMode::Pair;
    bool quiet = false;
    bool standard = false;    // --standard: /Direction /R2L by an appended revision
    bool json = false;        // --json, with --show: JSON Lines
    bool restore = false;     // --restore: the original back
    std::string layout;       // --layout NAME, with --standard
    std::string passwordFile; // --password-file FILE, with --standard, --restore or --show
    std::string outputFolder; // Batch
    unsigned jobs = 1;        // -j N: files at once in a batch or a count; 0 for one per processor
    std::vector<std::string> files;
};

// The options, or the reason they make no sense (for the usage error).
struct TParsedOptions {
    std::optional<TCliOptions> options;
    std::string problem;
};

// --help and --version win over everything else on the line (before "--"), mistakes included.
TParsedOptions ParseOptions(const std::vector<std::string>& arguments);
