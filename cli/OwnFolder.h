#pragma once

#include <string>

// The folder this program was started from, without a final separator; empty when it cannot be
// told.
std::string OwnFolder();
