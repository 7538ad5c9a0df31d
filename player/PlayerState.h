#pragma once

// The front-end's process state, shared by start-up and the key window.

// Write end of the pipe on the player's standard input; -1 before the player is
// started and after a quit.
extern int pipeFd;
// The child's process id as fork returned it (-1 when fork failed, 0 before start).
extern int playerPid;
// 1 while MPlayer's on-screen menu is believed open: the arrow keys navigate it.
extern int menuMode;
// 1 while the player is believed paused.
extern int paused;

// The flip of menuMode and paused: 0 <-> 1, and anything else back to 0.
int flipped(int flag);
