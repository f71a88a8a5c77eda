#include "form/FormDescription.h"

#include <algorithm>

#include "form/Form1Handlers.h"

namespace {

using enum TComponentId;
using enum TComponentKind;

// No component is the default or the cancel button: Enter in a path box starts nothing.
constexpr TComponentDescription Components[] = {
    {Image1, "Image1", Picture, {0, 0, 640, 480}, "", -1, nullptr},
    {Button1, "Button1", Button, {8, 8, 75, 20}, "入力ファイル", 0, &TForm1Handlers::Button1Click},
    {Edit1, "Edit1", Edit, {88, 8, 449, 20}, "", 1, nullptr},
    {Button2, "Button2", Button, {8, 32, 75, 20}, "出力ファイル", 2, &TForm1Handlers::Button2Click},
    {Edit2, "Edit2", Edit, {88, 32, 449, 20}, "", 3, nullptr},
    {Button3, "Button3", Button, {424, 64, 75, 25}, "処理実行", 4, &TForm1Handlers::Button3Click},
    // Off at start and never stored; read by Button3Click. Drawn over the picture.
    {CheckBox1,
     "CheckBox1",
     CheckBox,
     {8, 68, 300, 17},
     "標準の /Direction で右綴じにする",
     5,
     nullptr},
};

// The save dialog's pattern is upper case: it matters only where matching cares about case.
constexpr TFileDialogDescription Dialogs[] = {
    {TDialogId::OpenDialog1, "OpenDialog1", TDialogKind::Open, "PDFファイル", "*.pdf",
     HideReadOnly | EnableSizing},
    {TDialogId::SaveDialog1, "SaveDialog1", TDialogKind::Save, "PDFファイル", "*.PDF",
     HideReadOnly | EnableSizing},
};

} // namespace

const TFormDescription Form1Description = {
    .name = "Form1",
    .caption = "Velmoria",
    .left = 192,
    .top = 114,
    .clientWidth = 640,
    .clientHeight = 480,
    .fontFace = "ＭＳ Ｐゴシック",
    .fontHeight = 12,
    .components = Components,
    .dialogs = Dialogs,
};

const TComponentDescription& TFormDescription::Component(TComponentId id) const
{
    return components[static_cast<std::size_t>(id)];
}

const TFileDialogDescription& TFormDescription::Dialog(TDialogId id) const
{
    return dialogs[static_cast<std::size_t>(id)];
}

std::vector<const TComponentDescription*> TFormDescription::TabStops() const
{
    std::vector<const TComponentDescription*> stops;
    for (const TComponentDescription& component : components)
        if (component.tabOrder >= 0)
            stops.push_back(&component);
    std::ranges::sort(stops, {}, &TComponentDescription::tabOrder);
    return stops;
}

TComponentId TFormDescription::DropTarget(std::optional<TComponentId> under)
{
    return under == TComponentId::Edit2 ? TComponentId::Edit2 : TComponentId::Edit1;
}
