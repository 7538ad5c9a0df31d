#pragma once

// The handset's key code for a Qt 6 key: function and cursor keys live at
// 0x1000 + n on the handset where Qt 6 puts them at 0x01000000 + n; printable
// keys are the same in both.
int ezxKeyCode(int qtKey);

// The handset key a desktop key stands for, for the handset keys a desktop
// keyboard has no key of the same name for; any other key stands for itself.
//   Key_VolumeMute (the media key), Key_M   ->  Key_F25 (the mute key)
int handsetKey(int desktopKey);
