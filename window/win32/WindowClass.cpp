/*
 * Looks the class up by module and name, and registers it only when absent.
 */
#include "window/win32/WindowClass.h"

void RegisterClassOnce(WNDCLASSEXW type)
{
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    if (::GetClassInfoExW(type.hInstance, type.lpszClassName, &registered))
        return;
    type.cbSize = sizeof type;
    ::RegisterClassExW(&type);
}
