/*
 * Builds the window's Japanese texts for a finished or refused standard run. Both functions work
 * from kinds and values alone and keep no state. Completion texts grow line by line, while a
 * refusal is a single sentence about one file.
 */
#include "form/StandardText.h"

#include "run/PatchText.h"

namespace {

std::string WarningText(const TStandardWarning& warning)
{
    switch (warning.kind) {
    case TWarning::Signed:
        return "署名付きのファイルです。署名は有効なままですが、追加した部分には及びません。";
    case TWarning::Linearized:
        return "Web 表示用に最適化されたファイルです。高速 Web 表示は使えなくなります。";
    case TWarning::DirectionReplaced:
        return "/Direction " + warning.value + " を /R2L に置き換えました。";
    // Leaves the switch for the return below it, which uses the count; the function thus ends in a
    // return whatever the kind.
    case TWarning::EarlierWarnings:
        break;
    }
    return "このファイルには libqpdf の警告がすでに " + std::to_string(warning.count) +
           " 件あります。警告の出た部分には手を加えていません。";
}

} // namespace

// Ends without a full stop, as the refusals below do; the completion lines carry their own.
const char* const StandardUnavailable =
    "この Velmoria には標準の /Direction で右綴じにする機能が入っていません。チェックを外して実行"
    "してください";

std::string StandardCompletion(const std::vector<TStandardWarning>& warnings, bool identicalCopy,
                               bool insertionUndone)
{
    std::string text = PatchText::Completed;
    if (insertionUndone)
        text +=
            "\n入力は /PageDirection/R2L を書き足した出力でした。書き足す前の元のファイルに改訂を"
            "追加しました。";
    // One by one: GCC 12's -Wrestrict sees an overlap in "\n" + WarningText(...) in a Release
    // build of the Windows programs.
    for (const TStandardWarning& warning : warnings) {
        // The break goes before each line, so the notice never ends in an empty one. Two warnings
        // and an identical copy give four lines.
        text += '\n';
        text += WarningText(warning);
    }
    if (identicalCopy)
        text += "\nすでに /Direction /R2L と書かれているため、出力は入力と同じ内容です。";
    return text;
}

std::string StandardRefusal(TRefusal kind, const std::string& path)
{
    const std::string file = "ファイル " + path;
    switch (kind) {
    // StandardFile gets here with this kind when it has no askPassword; with one, it asks and runs
    // again instead.
    case TRefusal::NeedsPassword:
        return file + " はパスワードがないと開けません。何も書き込んでいません";
    case TRefusal::Certified:
        return file + " は変更を一切認めない認証付きの PDF です。何も書き込んでいません";
    case TRefusal::Unwritable:
        return file + " には、/Direction を設定する改訂を書き足せません。何も書き込んでいません";
    case TRefusal::NoValidRevision:
        return file +
               " に書き足す正しい改訂を作れませんでした (Velmoria の不具合です)。何も書き込ん"
               "でいません";
    // Here `path` is the output's, not the input's, and the text reports a deleted file where the
    // others say that nothing was written.
    case TRefusal::NotAsWritten:
        return file + " を読み戻すと、書き込んだとおりになっていませんでした。このファイルは削除し"
                      "ました";
    // These kinds share the general text after the switch, which calls the file damaged or
    // unreadable as a PDF.
    case TRefusal::NeedsFile:
    case TRefusal::Damaged:
        break;
    }
    return file + " は壊れているか、PDF として読めません。何も書き込んでいません";
}
