#include "findindex/FindindexCenter.h"
