#pragma once

#include <string>

// A two-page PDF with a classic table, a /Lang to read back and `catalog` added to its catalog;
// object 7 holds viewer preferences that say /L2R, for the catalog to point to, and object 8 the
// document information, `info`.
std::string SmallPdf(const std::string& catalog, const std::string& info = "<</Title (Small)>>");
