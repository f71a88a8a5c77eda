#pragma once

#include "form/FormDescription.h"

class QMimeData;
class TForm1;

// Drags `data` onto the window over `on` (over Image1: a spot away from every other component)
// and drops it there, as a file manager does: true when the window took the drag.
bool DropOn(TForm1& form, const QMimeData& data, TComponentId on);
