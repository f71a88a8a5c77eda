#pragma once

#include <exception>
#include <string>
#include <vector>

// What one file's run has to say, kept in the order it is said until it is told: at once when
// files are done one by one, and in the operands' order when several are done at once (-j).
class TFileTelling {
public:
    // Text for standard output, as it is.
    void Out(std::string text);
    // What standard output holds goes out before the next line.
    void WriteOut();
    // A line on standard error, after "velmoria-cli: ".
    void Line(std::string text);
    void Failure(const std::exception& error); // the failure's line (FailureLine)

    // Prints it all.
    void Tell() const;

private:
    enum class TKind { Out, WriteOut, Line };
    struct TPart {
        TKind kind;
        std::string text;
    };
    std::vector<TPart> parts_;
};
