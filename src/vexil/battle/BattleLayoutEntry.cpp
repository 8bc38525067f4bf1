#include "vexil/battle/BattleLayoutEntry.h"
