#include "vellum/display/DisplayChange.h"
