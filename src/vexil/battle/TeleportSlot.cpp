#include "vexil/battle/TeleportSlot.h"
