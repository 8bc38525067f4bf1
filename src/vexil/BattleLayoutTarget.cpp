#include "vexil/BattleLayoutTarget.h"
