#include "form/Form1Handlers.h"

#include "files/ChangeFileExt.h"
#include "patch/PatchFile.h"

void TForm1Handlers::Button1Click()
{
    if (const std::optional<std::string> path = Execute(TDialogId::OpenDialog1))
        SetText(TComponentId::Edit1, *path);
}

void TForm1Handlers::Button2Click()
{
    if (const std::optional<std::string> path = Execute(TDialogId::SaveDialog1))
        SetText(TComponentId::Edit2, ChangeFileExt(*path, ".pdf"));
}

void TForm1Handlers::Button3Click()
{
    PatchFile(Text(TComponentId::Edit1), Text(TComponentId::Edit2), PatchServices());
}
