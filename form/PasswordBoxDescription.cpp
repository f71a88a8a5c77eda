/*
 * Holds the password box's layout as a constant table that toolkits read, and chooses the one text
 * that depends on how the last attempt ended.
 */
#include "form/PasswordBoxDescription.h"

namespace {

using enum TPasswordPart;
using enum TPasswordPartKind;

// Label2 shows the input's path, shortened in the middle where it is too long for the box.
constexpr TPasswordPartDescription Parts[] = {
    {Label1, "Label1", Label, {12, 12, 336, 14}, "次のファイルはパスワードで保護されています。"},
    {Label2, "Label2", PathLabel, {12, 30, 336, 14}, ""},
    {Label3, "Label3", Label, {12, 48, 336, 14}, ""},
    {Edit1, "Edit1", Entry, {12, 66, 336, 20}, ""},
    {Button1, "Button1", OkButton, {192, 96, 75, 25}, "OK"},
    {Button2, "Button2", CancelButton, {273, 96, 75, 25}, "キャンセル"},
};

} // namespace

// The client size leaves a margin of 12 around the parts: Button2 ends at 273 + 75 = 348 of 360
// across and 96 + 25 = 121 of 133 down.
const TPasswordBoxDescription PasswordBoxDescription = {
    .name = "PasswordBox1",
    .caption = "パスワードの入力",
    .clientWidth = 360,
    .clientHeight = 133,
    .parts = Parts,
};

// The id's value is the index, so Parts must keep the order of TPasswordPart's enumerators; a part
// added to one needs its place in the other.
const TPasswordPartDescription& TPasswordBoxDescription::Part(TPasswordPart id) const
{
    return parts[static_cast<std::size_t>(id)];
}

// Both results are string literals, so the pointer stays valid and nobody frees it.
const char* PasswordQuestion(bool afterWrongPassword)
{
    return afterWrongPassword ? "パスワードが違います。もう一度入力してください。"
                              : "パスワードを入力してください。";
}
