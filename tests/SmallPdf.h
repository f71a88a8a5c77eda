#pragma once

#include <string>

// A two-page PDF with a classic table, a /Lang to read back and `catalog` added to its catalog;
// object 7 holds viewer preferences that say /L2R, for the catalog to point to.
std::string SmallPdf(const std::string& catalog);
