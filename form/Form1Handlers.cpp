/*
 * Turns clicks and drops into new texts for the two path boxes, and starts a run from what those
 * boxes hold. Controls are reached only through the virtual functions that a toolkit's class
 * overrides.
 */
#include "form/Form1Handlers.h"

#include "files/ChangeFileExt.h"
#include "form/InsertionFile.h"
#include "form/StandardFile.h"

void TForm1Handlers::Button1Click()
{
    if (const std::optional<std::string> path = Execute(TDialogId::OpenDialog1))
        SetText(TComponentId::Edit1, *path);
}

void TForm1Handlers::Button2Click()
{
    // The extension is set after the dialog closes, so Edit2 can name another file than the one
    // confirmed: "a.txt" becomes "a.pdf".
    if (const std::optional<std::string> path = Execute(TDialogId::SaveDialog1))
        SetText(TComponentId::Edit2, ChangeFileExt(*path, ".pdf"));
}

void TForm1Handlers::Button3Click()
{
    // Copied before the run starts, because a run can handle events while it works and the boxes
    // may change meanwhile.
    const std::string input = Text(TComponentId::Edit1), output = Text(TComponentId::Edit2);
    if (Checked(TComponentId::CheckBox1))
        StandardFile(input, output, PatchServices(), [this](const std::string& path, bool wrong) {
            return AskPassword(path, wrong);
        });
    else
        InsertionFile(input, output, PatchServices());
}

void TForm1Handlers::FilesDropped(std::optional<TComponentId> under,
                                  const std::vector<std::string>& paths)
{
    // An empty drop changes nothing; front() needs at least one path.
    if (!paths.empty())
        SetText(TFormDescription::DropTarget(under), paths.front());
}
