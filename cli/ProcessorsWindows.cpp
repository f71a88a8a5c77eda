#include "cli/Processors.h"

#include <bitset>
#include <thread>

#include <windows.h>

unsigned UsableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::bitset<sizeof process * 8>(process).count());
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}
