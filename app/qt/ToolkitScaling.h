#pragma once

// The window scales its own layout from the screen's pixels per inch (TFormScaling) and shows its
// picture at the picture's own size. Qt would scale everything once more on a screen of more than
// 96 pixels per inch, moving the window and stretching the picture; this turns Qt's scaling off,
// unless the user has asked for it in the environment. Call it before the QApplication is made.
void TurnOffToolkitScaling();
