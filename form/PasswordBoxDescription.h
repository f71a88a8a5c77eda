#pragma once

#include <span>
#include <string>

#include "form/FormDescription.h"

// The password box as it was designed, for every toolkit that builds it: the small modal box that
// the window shows when CheckBox1 is ticked and the input needs a password to be opened. Three
// lines of text (what is asked, of which file, and whether a password was wrong), a masked entry,
// and two buttons: OK (the default button, Enter) and キャンセル (the cancel button, Escape).
// Positions and sizes are design pixels, scaled by the main window's TFormScaling; the font is
// Form1's. Texts are UTF-8.

enum class TPasswordPart { Label1, Label2, Label3, Edit1, Button1, Button2 };
enum class TPasswordPartKind { Label, PathLabel, Entry, OkButton, CancelButton };

struct TPasswordPartDescription {
    TPasswordPart id;
    const char* name;
    TPasswordPartKind kind;
    TBounds bounds;
    const char* caption; // a label's or button's text; empty where it is given at run time
};

struct TPasswordBoxDescription {
    const char* name;
    const char* caption; // the box's title
    int clientWidth, clientHeight;
    std::span<const TPasswordPartDescription> parts; // in creation and Tab order

    const TPasswordPartDescription& Part(TPasswordPart id) const;
};

extern const TPasswordBoxDescription PasswordBoxDescription;

// Label3's text: the first time a file's password is asked, or again after a wrong one.
const char* PasswordQuestion(bool afterWrongPassword);
