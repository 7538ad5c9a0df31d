/*
 * Defines the shared player state and the flip of its flags.
 */
#include "PlayerState.h"

int pipeFd = -1;
int playerPid = 0;
int menuMode = 0;
int paused = 0;

int flipped(int flag)
{
    return flag == 0 || flag == 1 ? 1 - flag : 0;
}
