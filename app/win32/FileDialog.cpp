#include "app/win32/FileDialog.h"

#include <optional>
#include <vector>

#include <commdlg.h>

#include "files/WideText.h"
#include "form/FormDescription.h"

namespace {

DWORD FlagsOf(unsigned options)
{
    const struct {
        TDialogOption option;
        DWORD flag;
    } flags[] = {
        {HideReadOnly, OFN_HIDEREADONLY},   {EnableSizing, OFN_ENABLESIZING},
        {FileMustExist, OFN_FILEMUSTEXIST}, {OverwritePrompt, OFN_OVERWRITEPROMPT},
        {NoChangeDir, OFN_NOCHANGEDIR},
    };
    DWORD result = OFN_EXPLORER;
    for (const auto& f : flags)
        if ((options & f.option) != 0)
            result |= f.flag;
    return result;
}

// Room for the longest path Windows knows, well beyond MAX_PATH.
constexpr std::size_t NameRoom = 32768;

} // namespace

TFileDialog::TFileDialog(const TFileDialogDescription& description)
    : save_(description.kind == TDialogKind::Save), flags_(FlagsOf(description.options)),
      remembered_(description)
{
    filter_ = WideText(description.filterDescription);
    filter_ += L'\0';
    filter_ += WideText(description.filterPattern);
    filter_ += L'\0'; // the list's end: c_str() adds the second NUL
}

bool TFileDialog::Execute(HWND owner)
{
    // The remembered path whole: Windows opens in its folder with its name preselected.
    std::vector<wchar_t> name(NameRoom, L'\0');
    WideText(remembered_.FileName()).copy(name.data(), NameRoom - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(NameRoom);
    dialog.Flags = flags_;
    const BOOL confirmed = save_ ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!confirmed)
        return false; // cancelled; a dialog that could not be shown changes nothing either
    // Windows leaves the current folder where the user last browsed; a name typed with its
    // folder moves it there too, so the folder is always the chosen file's.
    if (const std::optional<std::string> moveTo = remembered_.Confirm(Utf8Text(name.data())))
        ::SetCurrentDirectoryW(WideText(*moveTo).c_str());
    return true;
}
