#include "ganttconsts.h"
