#pragma once

#include <functional>
#include <string>

// What a run needs from the front end that starts it.
struct TPatchServices {
    // Handles every pending window event, then returns. Called between blocks of the copy.
    std::function<void()> ProcessMessages;
    // Shows a notice and returns once the user has dismissed it.
    std::function<void(const std::string& text)> ShowMessage;
};

// Texts of the run, with %s standing for a path.
namespace PatchText {
inline constexpr const char* CannotOpen = "ファイル %s は開けません";
inline constexpr const char* CannotCreate = "ファイル %s を作成できません";
inline constexpr const char* CannotRead = "ファイル %s を読み込めません";
inline constexpr const char* CannotWrite = "ファイル %s に書き込めません";
inline constexpr const char* Completed = "完了しました。";

std::string WithPath(const char* text, const std::string& path);
} // namespace PatchText

// One run: copies the input to the output with the direction patch applied, then shows the
// completion notice.
//
// - An input path that names no existing file (empty, missing, a folder) ends the run at once:
//   nothing is opened, created or shown.
// - Both files are held exclusively for the whole run; the output is created or emptied.
// - Failures are raised as EPatchError with one of the PatchText messages. After a failure both
//   files are closed, the input is unchanged, and an output that was begun is removed.
// - ProcessMessages runs after every block of input (at most 1 MiB apart) and while a large
//   existing output is being emptied, and may start a nested run.
void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services);
