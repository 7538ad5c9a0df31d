# Install layout and the Debian package.
#   <prefix>/lib/ezxsuite/<program>/   the program folder as the build lays it out
#                                      (binary, pictures, sample configuration, language files)
#   <prefix>/bin/<program>             starts the program by its full path, so that it
#                                      finds its program folder from its first argument
#   <prefix>/share/applications/, <prefix>/share/icons/hicolor/scalable/apps/
#                                      a desktop entry and an icon per program
# `cpack` (in the build folder) makes ezxsuite_<version>_<arch>.deb of it.
set(SUITE_INSTALL_DIR lib/ezxsuite)
set(SUITE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# suite_install_program(<target> [DESKTOP <name> COMMENT <text> ICON <svg> CATEGORIES <category>... [EXEC <command line>]])
function(suite_install_program target)
  cmake_parse_arguments(ARG "" "DESKTOP;COMMENT;ICON;EXEC" "CATEGORIES" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  get_filename_component(name ${folder} NAME)
  # Left out: what running from the build folder makes (the demo trees and the
  # settings that point at them, log files, temporary twins of rewritten lists).
  # The binary goes as a target, so that it can be stripped.
  install(TARGETS ${target} DESTINATION ${SUITE_INSTALL_DIR}/${name})
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" binary "${folder}/${target}")
  install(DIRECTORY ${folder}/ DESTINATION ${SUITE_INSTALL_DIR}/${name} USE_SOURCE_PERMISSIONS
    REGEX "^${binary}$" EXCLUDE
    PATTERN demo EXCLUDE
    PATTERN demo-media EXCLUDE
    PATTERN Selvant.cfg EXCLUDE
    PATTERN log.txt EXCLUDE
    PATTERN "*_" EXCLUDE)

  set(wrapper ${CMAKE_BINARY_DIR}/install/bin/${target})
  file(WRITE ${wrapper}
    "#!/bin/sh\n"
    "# Starts ${target} from its program folder.\n"
    "self=$(readlink -f \"$0\")\n"
    "exec \"\${self%/bin/*}/${SUITE_INSTALL_DIR}/${name}/${target}\" \"$@\"\n")
  install(PROGRAMS ${wrapper} DESTINATION bin)

  if(ARG_DESKTOP)
    if(NOT ARG_EXEC)
      set(ARG_EXEC ${target})
    endif()
    string(JOIN ";" categories ${ARG_CATEGORIES})
    set(entry ${CMAKE_BINARY_DIR}/install/ezxsuite-${target}.desktop)
    file(WRITE ${entry}
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=${ARG_DESKTOP}\n"
      "Comment=${ARG_COMMENT}\n"
      "Exec=${ARG_EXEC}\n"
      "Icon=ezxsuite-${ARG_ICON}\n"
      "Terminal=false\n"
      "Categories=${categories};\n")
    install(FILES ${entry} DESTINATION share/applications)
    install(FILES ${SUITE_PACKAGING_DIR}/icons/${ARG_ICON}.svg
      DESTINATION share/icons/hicolor/scalable/apps RENAME ezxsuite-${ARG_ICON}.svg)
  endif()
endfunction()

suite_install_program(orvane DESKTOP "Orvane" COMMENT "Two-panel file manager for the keypad"
  ICON orvane CATEGORIES System FileManager)
suite_install_program(tablaunch-navmenus DESKTOP "Tab launcher (menu per tab)"
  COMMENT "Shortcut launcher with icon tabs" ICON tablaunch CATEGORIES Utility)
suite_install_program(tablaunch-onemenu DESKTOP "Tab launcher (one menu)"
  COMMENT "Shortcut launcher with icon tabs" ICON tablaunch CATEGORIES Utility)
suite_install_program(vantor DESKTOP "Vantor" COMMENT "Keypad front-end for MPlayer"
  ICON vantor CATEGORIES AudioVideo Player
  EXEC "sh -c \"exec vantor -p /usr/bin/mplayer -d \\\\\"\\\\$HOME\\\\\"\"")
suite_install_program(ezx-am)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ezxsuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keypad file manager, tab launcher and MPlayer front-end")
set(CPACK_PACKAGE_DESCRIPTION "Orvane (two-panel file manager), tablaunch-navmenus and tablaunch-onemenu (configuration-driven tab launcher) and vantor (MPlayer front-end), written for a 240 x 320 keypad handset and running on Qt 6.")
set(CPACK_PACKAGE_CONTACT "Orvane suite developers <orvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
find_program(SUITE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SUITE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the Qt 6 libraries and C/C++ runtimes, with versions
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mplayer, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-qpa-plugins")
include(CPack)
