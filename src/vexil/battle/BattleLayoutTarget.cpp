#include "vexil/battle/BattleLayoutTarget.h"
