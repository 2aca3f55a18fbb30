#pragma once

#include "enumnames.h"

// Text alignment across and along a line, with the value names that project files store.
DECLARE_NAMED_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
DECLARE_NAMED_ENUM(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter)
