#include "vexil/battle/PsiShield.h"
