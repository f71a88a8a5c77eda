#pragma once

#include <functional>
#include <optional>
#include <string>

#include "form/Password.h"
#include "run/PatchServices.h"

// Asks the user for the password of the input `path` (again, after a wrong one): the password,
// or nothing when the user cancelled.
using TAskPassword =
    std::function<std::optional<TPassword>(const std::string& path, bool afterWrongPassword)>;

// The window's run of the standard mode (CheckBox1 ticked): an input path that names no existing
// file ends it at once; then the input is held and StandardRun does the rest, as for
// velmoria-cli: an existing output is touched only once the revision that sets /Direction /R2L is
// planned and read back, and the written output is read back before it counts as done. Success
// shows 「完了しました。」 and the mode's warnings in Japanese (StandardCompletion).
//
// libqpdf's reading, the copy and the reading back run on a thread of their own while this thread
// handles events every few milliseconds, so the window stays responsive however long libqpdf
// takes; the files stay held by this run throughout.
//
// Failures are raised as EPatchError: the file layer's texts as PatchFile raises them, and the
// mode's refusals in Japanese (StandardRefusal), an existing output as it was. A build without the
// standard mode raises StandardUnavailable for every run.
//
// An input that needs a password it was not given, or not the one given, is asked for it with
// `askPassword`, and run again with the answer, until it opens or the user cancels. A cancel ends
// the run with nothing written and no box, an existing output as it was. Each password is wiped
// from this run's memory once it is done with; without `askPassword` the input is refused.
void StandardFile(const std::string& InputPath, const std::string& OutputPath,
                  const TPatchServices& services, const TAskPassword& askPassword = {});
