#include "vexil/PsiShield.h"
