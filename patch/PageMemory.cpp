/*
 * Pairs an aligned array allocation with the matching aligned delete; both must name the same
 * alignment.
 */
#include "patch/PageMemory.h"

#include <new>

namespace {

constexpr std::align_val_t PageSize{4096};

} // namespace

void TPagesDelete::operator()(std::uint8_t* pages) const { ::operator delete[](pages, PageSize); }

TPages NewPages(std::size_t bytes)
{
    return TPages(static_cast<std::uint8_t*>(::operator new[](bytes, PageSize)));
}
