#pragma once

// What differs between the two launcher builds; the build sets TABLAUNCH_NAVMENUS.
namespace TabLaunchBuild {
#if TABLAUNCH_NAVMENUS
// Each tab has its own options menu, in the group its "Tab%1Menu" key names.
inline constexpr bool navMenus = true;
inline constexpr char configFile[] = "Tamberlit.cfg";
#else
// One options menu for all tabs, in the group "MENU".
inline constexpr bool navMenus = false;
inline constexpr char configFile[] = "Hovenmark.cfg";
#endif
}
