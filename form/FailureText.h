#pragma once

#include <string>

#include "files/FileFailure.h"

// The window's texts for failures that are no file's (see RunAtBoundary), and for what became of
// an output that could not be removed as a failed run removes it. Whoever shows them adds the
// full stop.
namespace FailureText {
inline constexpr const char* OutOfMemory = "メモリが足りないため、処理を続けられません";
inline constexpr const char* Unexpected = "予期しないエラーが起きたため、処理を中止しました";

// `message` (a failure's own text), followed, where the output did not end as a failed run's
// output ends (removed, or left as it was), by a line that says what became of it.
std::string WithOutputEnd(const std::string& message, const TOutputEnd& end);
} // namespace FailureText
