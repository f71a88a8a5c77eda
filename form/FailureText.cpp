/*
 * Adds a second line to the message only when the output's name stayed after emptying or its
 * partial content could not be cleared.
 */
#include "form/FailureText.h"

std::string FailureText::WithOutputEnd(const std::string& message, const TOutputEnd& end)
{
    const std::string file = "出力ファイル";
    switch (end.fate) {
    case TOutputFate::Emptied:
        // No reason means that a link's name was kept; a reason means that removing the name
        // failed.
        return message + "。\n" + file +
               (end.reason.empty()
                    ? "は空にしましたが、その名前のリンクは残っています"
                    : "は空にしましたが、名前を削除できませんでした (" + end.reason + ")");
    case TOutputFate::NotEmptied:
        return message + "。\n" + file + "は空にできず、書き込んだ途中の内容が残っています (" +
               end.reason + ")";
    case TOutputFate::Incomplete: // a device or a FIFO: what was written has gone there
    case TOutputFate::Untouched:
    case TOutputFate::Removed:
        break;
    }
    return message;
}
