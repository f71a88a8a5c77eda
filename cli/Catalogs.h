#pragma once

#include <cstddef>

// The message catalogs compiled into the Windows programs: msgfmt's output, byte for byte, made
// into a source file by the build (cmake/CatalogSource.cmake).
struct TCatalog {
    const unsigned char* bytes;
    std::size_t size;
};

extern const TCatalog JapaneseCatalog;
