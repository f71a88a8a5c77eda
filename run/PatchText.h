#pragma once

#include <string>

#include "files/FileFailure.h"

// The texts a run shows, with %s standing for a path. Failure texts carry no full stop: whoever
// shows them adds it (ErrorDisplayText).
namespace PatchText {
inline constexpr const char* NotFound = "ファイル %s が見つかりません";
inline constexpr const char* CannotOpen = "ファイル %s は開けません";
inline constexpr const char* CannotCreate = "ファイル %s を作成できません";
inline constexpr const char* CannotRead = "ファイル %s を読み込めません";
inline constexpr const char* CannotWrite = "ファイル %s に書き込めません";
inline constexpr const char* Completed = "完了しました。";

// The text that tells of `failure`, naming its file as `name` (the path, quoted or not): the text
// of its step, or a refusal's own reason.
std::string Of(const TFileFailure& failure, const std::string& name);

std::string WithPath(const char* text, const std::string& path);
} // namespace PatchText
