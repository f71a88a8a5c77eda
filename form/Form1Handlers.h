#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form/FormDescription.h"
#include "form/Password.h"
#include "run/PatchServices.h"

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
    // Runs InsertionFile on the texts of Edit1 and Edit2; with CheckBox1 ticked, StandardFile,
    // which asks for a password with AskPassword where the input needs one.
    void Button3Click();
    // Files dropped on the window over `under` (a component, or none): the first one's path goes
    // into the path box that takes it (TFormDescription::DropTarget).
    void FilesDropped(std::optional<TComponentId> under, const std::vector<std::string>& paths);

    // The component that a toolkit's control is, among `controls` (one a TComponentId, in its
    // order): none for the window itself, a null control or anything else. A drop is told over it.
    template <typename Control, std::size_t Count>
    static std::optional<TComponentId> ComponentOf(const std::array<Control, Count>& controls,
                                                   Control control)
    {
        for (std::size_t id = 0; id < Count; ++id)
            if (control != Control{} && controls[id] == control)
                return static_cast<TComponentId>(id);
        return std::nullopt;
    }

protected:
    ~TForm1Handlers() = default;

    virtual std::string Text(TComponentId edit) const = 0;
    virtual void SetText(TComponentId edit, const std::string& text) = 0;
    virtual bool Checked(TComponentId checkBox) const = 0;
    // Shows the dialog modally: the full path confirmed in it, or nothing when cancelled.
    virtual std::optional<std::string> Execute(TDialogId dialog) = 0;
    // Shows the password box modally for the input `path` (PasswordBoxDescription): the password
    // confirmed with OK, or nothing when cancelled.
    virtual std::optional<TPassword> AskPassword(const std::string& path,
                                                 bool afterWrongPassword) = 0;
    virtual TPatchServices PatchServices() = 0;
};
