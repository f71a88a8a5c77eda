#pragma once

#include <windows.h>

// Registers a window class the first time a window of it is made; later calls find it
// registered (in the same module) and leave it as it is. The size field is filled in here.
void RegisterClassOnce(WNDCLASSEXW type);
