/*
 * Defines the process-wide game variables and restores their starting values.
 */
#include "common/globals.h"

int MainLevel = 1;
int SubLevel = 1;
int CurScreen = 0;
int isBigScreen = 0;

void resetGlobals() {
    MainLevel = 1;
    SubLevel = 1;
    CurScreen = 0;
    isBigScreen = 0;
}
