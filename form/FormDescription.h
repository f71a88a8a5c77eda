#pragma once

#include <optional>
#include <span>
#include <vector>

class TForm1Handlers;

// TForm1 as it was designed, for every toolkit that builds it: the window's settings, the
// components in creation order and the two file dialogs. Positions and sizes are design pixels
// (96 pixels per inch, a text height of 12 pixels; see TFormScaling); texts are UTF-8.

enum class TComponentId { Image1, Button1, Edit1, Button2, Edit2, Button3, CheckBox1 };
enum class TComponentKind { Picture, Button, Edit, CheckBox };

struct TBounds {
    int left, top, width, height;
    bool operator==(const TBounds&) const = default;
};

struct TComponentDescription {
    TComponentId id;
    const char* name;
    TComponentKind kind;
    TBounds bounds;
    const char* caption;             // a button's or check box's caption; empty otherwise
    int tabOrder;                    // -1: never receives the focus by Tab
    void (TForm1Handlers::*click)(); // null: the click is not handled
};

enum class TDialogId { OpenDialog1, SaveDialog1 };
enum class TDialogKind { Open, Save };

// The options of a file dialog, named after what Windows' common dialogs call them. Whatever a
// description leaves out is off: any name may be typed, an existing file is taken without a
// question, one file is chosen, and a confirmed dialog moves the current folder to its own.
enum TDialogOption : unsigned {
    HideReadOnly = 1u << 0, // no read-only check box
    EnableSizing = 1u << 1, // the dialog can be resized
    FileMustExist = 1u << 2,
    OverwritePrompt = 1u << 3,
    NoChangeDir = 1u << 4,
};

struct TFileDialogDescription {
    TDialogId id;
    const char* name;
    TDialogKind kind;
    const char* filterDescription; // the one file type offered, preselected
    const char* filterPattern;     // matched without regard to letter case
    unsigned options;              // TDialogOption flags
};

// The window itself. Every toolkit gives it a single fixed border, a system menu and a minimise
// box but no maximise box, and the button-face colour.
struct TFormDescription {
    const char* name;
    const char* caption;
    int left, top; // the outer top-left corner on the screen, in screen pixels: never scaled
    int clientWidth, clientHeight;
    const char* fontFace;                              // a Shift-JIS face, used by every control
    int fontHeight;                                    // character height
    std::span<const TComponentDescription> components; // in creation order, Image1 at the bottom
    std::span<const TFileDialogDescription> dialogs;

    const TComponentDescription& Component(TComponentId id) const;
    const TFileDialogDescription& Dialog(TDialogId id) const;
    // The components that Tab visits, in the order it visits them.
    std::vector<const TComponentDescription*> TabStops() const;
    // The path box that takes a file dropped on `under` (a component, or the window itself): a
    // path box takes its own, anything else gives it to Edit1.
    static TComponentId DropTarget(std::optional<TComponentId> under);
};

extern const TFormDescription Form1Description;
