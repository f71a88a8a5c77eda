#pragma once

// The window's texts for failures that are no file's (see RunAtBoundary). Whoever shows them adds
// the full stop.
namespace FailureText {
inline constexpr const char* OutOfMemory = "メモリが足りないため、処理を続けられません";
inline constexpr const char* Unexpected = "予期しないエラーが起きたため、処理を中止しました";
} // namespace FailureText
