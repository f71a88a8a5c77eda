#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "form/FormScaling.h"
#include "form/Password.h"

// The password box on the Win32 API, built from PasswordBoxDescription: a modal dialog of the
// system's dialog class over `owner`, centred on it, in `font` and laid out by `scaling`, with the
// input's path (shortened in the middle where it is too long), a masked entry, OK as the default
// button (Enter) and キャンセル (Escape, or the close box). The dialog manager moves the focus
// with Tab.
//
// Shows the box for the input `path`: the password confirmed with OK, or nothing when cancelled.
// The entry is overwritten and emptied before the box closes.
std::optional<TPassword> AskPassword(HINSTANCE instance, HWND owner, HFONT font,
                                     const TFormScaling& scaling, const std::string& path,
                                     bool afterWrongPassword);
