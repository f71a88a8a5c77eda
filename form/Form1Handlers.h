#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/FormDescription.h"
#include "patch/PatchServices.h"

// The click handlers of TForm1 and what a drop does, written once for every toolkit. A toolkit's
// TForm1 derives from this and gives the handlers what they need of its controls; texts are UTF-8.
// Failures are raised to the caller, the toolkit's handler boundary, which shows the error box.
class TForm1Handlers {
public:
    // Chooses the input with OpenDialog1 and puts its full path into Edit1.
    void Button1Click();
    // Chooses the output with SaveDialog1 and puts its full path, with ".pdf" as its extension,
    // into Edit2.
    void Button2Click();
    // Runs InsertionFile on the texts of Edit1 and Edit2; with CheckBox1 ticked, StandardFile.
    void Button3Click();
    // Files dropped on the window over `under` (a component, or none): the first one's path goes
    // into the path box that takes it (TFormDescription::DropTarget).
    void FilesDropped(std::optional<TComponentId> under, const std::vector<std::string>& paths);

protected:
    ~TForm1Handlers() = default;

    virtual std::string Text(TComponentId edit) const = 0;
    virtual void SetText(TComponentId edit, const std::string& text) = 0;
    virtual bool Checked(TComponentId checkBox) const = 0;
    // Shows the dialog modally: the full path confirmed in it, or nothing when cancelled.
    virtual std::optional<std::string> Execute(TDialogId dialog) = 0;
    virtual TPatchServices PatchServices() = 0;
};
