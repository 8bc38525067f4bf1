#include "vexil/TeleportSlot.h"
