/*
 * Holds the program's one common area; resetting assigns a freshly constructed one.
 */
#include "app/CommonArea.h"

CommonArea GLOBAL;

void ResetCommonArea() { GLOBAL = CommonArea{}; }
