#include "vexil/BattleLayoutEntry.h"
