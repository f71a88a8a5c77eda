#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Memory that starts on a page. The system copies into and out of a buffer that starts on a page
// faster than into one a few bytes off, where the allocator puts a large block (bench/README.md).
struct TPagesDelete {
    void operator()(std::uint8_t* pages) const;
};
using TPages = std::unique_ptr<std::uint8_t[], TPagesDelete>;

// `bytes` of memory, uninitialised, starting on a page.
TPages NewPages(std::size_t bytes);
