#pragma once

#include "standard/QpdfWork.h"

// The standard mode's work by the libqpdf linked into this program (or module).
const TQpdfWork& LinkedQpdfWork();
