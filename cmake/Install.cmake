# Install layout and the Debian package.
#   <prefix>/lib/ezxsuite/<program>/   the shipped program folder: the binary and the
#                                      files named in its SHIP list, nothing else (no
#                                      demo trees, no settings or lists a run wrote)
#   <prefix>/lib/ezxsuite/ezxsuite-start
#                                      gives each user a program folder of their own
#                                      under $XDG_DATA_HOME/ezxsuite/ and starts the
#                                      program on it (see packaging/ezxsuite-start)
#   <prefix>/lib/ezxsuite/ezxsuite-device
#                                      starts a program on the framebuffer and keypad
#   <prefix>/share/ezxsuite/keypad.qmap the keypad's keymap for Qt's evdev keyboard
#   <prefix>/bin/<program>             the starter of each program
#   <prefix>/share/applications/, <prefix>/share/icons/hicolor/{48x48,scalable}/apps/,
#   <prefix>/share/man/man1/, <prefix>/share/doc/ezxsuite/
#                                      desktop entries, icons, manual pages, copyright
#                                      and changelog
# `cpack` (in the build folder) makes ezxsuite_<version>_<arch>.deb of it; the
# `programs` target builds everything it installs.
set(SUITE_INSTALL_DIR lib/ezxsuite)
set(SUITE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(SUITE_STAGING_DIR ${CMAKE_BINARY_DIR}/install)
set(SUITE_CONTACT "Orvane suite developers <maintainers@users.noreply.c-seed-4378f021.example>")
find_program(SUITE_RSVG_CONVERT rsvg-convert)
find_program(SUITE_GZIP gzip)

# A gzip -9n copy of file in the staging folder (manual pages, the changelog).
function(suite_gzip file out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${SUITE_GZIP} -9n -c ${file} > ${out}
    DEPENDS ${file})
  string(MAKE_C_IDENTIFIER "gzip_${out}" stamp)
  add_custom_target(${stamp} ALL DEPENDS ${out})
  add_dependencies(programs ${stamp})
endfunction()

# The icon of a program, as the SVG and drawn at 48 x 48 pixels.
function(suite_install_icon icon)
  set(name ezxsuite-${icon})
  if(NOT TARGET icon_${icon})
    install(FILES ${SUITE_PACKAGING_DIR}/icons/${icon}.svg
      DESTINATION share/icons/hicolor/scalable/apps RENAME ${name}.svg)
    if(SUITE_RSVG_CONVERT)
      set(png ${SUITE_STAGING_DIR}/icons/48x48/${name}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_STAGING_DIR}/icons/48x48
        COMMAND ${SUITE_RSVG_CONVERT} -w 48 -h 48 -o ${png} ${SUITE_PACKAGING_DIR}/icons/${icon}.svg
        DEPENDS ${SUITE_PACKAGING_DIR}/icons/${icon}.svg)
      add_custom_target(icon_${icon} ALL DEPENDS ${png})
      add_dependencies(programs icon_${icon})
      install(FILES ${png} DESTINATION share/icons/hicolor/48x48/apps)
    else()
      message(WARNING "rsvg-convert not found: the package gets no 48 x 48 icons (scripts/setup.sh installs librsvg2-bin)")
      add_custom_target(icon_${icon})
    endif()
  endif()
endfunction()

# suite_install_program(<target> [SHIP <file>...] [SHIP_FOLDERS <folder>...] [CONFIG <file>...] [OWN_FOLDER]
#                       [DESKTOP <name> COMMENT <text> ICON <icon> CATEGORIES <category>...
#                        [KEYWORDS <word>...] [EXEC <command line>]] [MANUAL <page>])
#   SHIP, SHIP_FOLDERS  files and folders of the build's program folder that the package
#             ships (the folders hold nothing a run of the program writes)
#   CONFIG    configuration files (from packaging/) shipped in place of the build's
#             samples: a user's folder gets a copy of them at the first start
#   OWN_FOLDER the starter gives each user a program folder of their own
#   MANUAL    the manual page (packaging/man/<page>) installed as <target>.1
function(suite_install_program target)
  cmake_parse_arguments(ARG "OWN_FOLDER" "DESKTOP;COMMENT;ICON;EXEC;MANUAL" "SHIP;SHIP_FOLDERS;CONFIG;CATEGORIES;KEYWORDS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  get_filename_component(name ${folder} NAME)
  set(dest ${SUITE_INSTALL_DIR}/${name})
  # The binary goes as a target, so that it can be stripped.
  install(TARGETS ${target} DESTINATION ${dest})
  list(TRANSFORM ARG_SHIP PREPEND ${folder}/)
  list(TRANSFORM ARG_SHIP_FOLDERS PREPEND ${folder}/)
  if(ARG_SHIP)
    install(FILES ${ARG_SHIP} DESTINATION ${dest})
  endif()
  if(ARG_SHIP_FOLDERS)
    install(DIRECTORY ${ARG_SHIP_FOLDERS} DESTINATION ${dest} USE_SOURCE_PERMISSIONS)
  endif()
  if(ARG_CONFIG)
    install(FILES ${ARG_CONFIG} DESTINATION ${dest})
  endif()

  set(wrapper ${SUITE_STAGING_DIR}/bin/${target})
  if(ARG_OWN_FOLDER)
    set(start "\"\${self%/bin/*}/${SUITE_INSTALL_DIR}/ezxsuite-start\" ${target} \"$@\"")
    set(what "on the user's own program folder (see ${SUITE_INSTALL_DIR}/ezxsuite-start)")
  else()
    set(start "\"\${self%/bin/*}/${dest}/${target}\" \"$@\"")
    set(what "from its program folder")
  endif()
  file(WRITE ${wrapper}
    "#!/bin/sh\n"
    "# Starts ${target} ${what}.\n"
    "self=$(readlink -f \"$0\")\n"
    "exec ${start}\n")
  install(PROGRAMS ${wrapper} DESTINATION bin)

  if(ARG_MANUAL)
    set(page ${SUITE_STAGING_DIR}/man/${target}.1.gz)
    file(MAKE_DIRECTORY ${SUITE_STAGING_DIR}/man)
    suite_gzip(${SUITE_PACKAGING_DIR}/man/${ARG_MANUAL} ${page})
    install(FILES ${page} DESTINATION share/man/man1)
  endif()

  if(ARG_DESKTOP)
    if(NOT ARG_EXEC)
      set(ARG_EXEC ${target})
    endif()
    string(JOIN ";" categories ${ARG_CATEGORIES})
    string(JOIN ";" keywords ${ARG_KEYWORDS})
    set(entry ${SUITE_STAGING_DIR}/ezxsuite-${target}.desktop)
    file(WRITE ${entry}
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=${ARG_DESKTOP}\n"
      "Comment=${ARG_COMMENT}\n"
      "Exec=${ARG_EXEC}\n"
      "Icon=ezxsuite-${ARG_ICON}\n"
      "Terminal=false\n"
      "Categories=${categories};\n")
    if(keywords)
      file(APPEND ${entry} "Keywords=${keywords};\n")
    endif()
    install(FILES ${entry} DESTINATION share/applications)
    suite_install_icon(${ARG_ICON})
  endif()
endfunction()

install(PROGRAMS ${SUITE_PACKAGING_DIR}/ezxsuite-start DESTINATION ${SUITE_INSTALL_DIR})

suite_install_program(orvane OWN_FOLDER SHIP English.lng Orvane.png SHIP_FOLDERS img MANUAL orvane.1
  DESKTOP "Orvane" COMMENT "Two-panel file manager for the keypad" ICON orvane
  CATEGORIES System FileTools FileManager KEYWORDS files folders copy)
suite_install_program(tablaunch-navmenus OWN_FOLDER SHIP English.lng SHIP_FOLDERS img bin
  CONFIG ${SUITE_PACKAGING_DIR}/tablaunch/Tamberlit.cfg MANUAL tablaunch.1
  DESKTOP "Tab launcher (menu per tab)" COMMENT "Shortcut launcher with icon tabs" ICON tablaunch
  CATEGORIES Utility KEYWORDS launcher shortcuts tabs menu)
suite_install_program(tablaunch-onemenu OWN_FOLDER SHIP English.lng SHIP_FOLDERS img bin
  CONFIG ${SUITE_PACKAGING_DIR}/tablaunch/Hovenmark.cfg MANUAL tablaunch.1
  DESKTOP "Tab launcher (one menu)" COMMENT "Shortcut launcher with icon tabs" ICON tablaunch
  CATEGORIES Utility KEYWORDS launcher shortcuts tabs menu)
# The desktop starts it without a file: the picker opens in the user's home
# folder, and MPlayer reads its settings from the user's ~/.mplayer.
suite_install_program(vantor SHIP English.lng MANUAL vantor.1
  DESKTOP "Vantor" COMMENT "Keypad front-end for MPlayer" ICON vantor
  CATEGORIES AudioVideo Audio Video Player KEYWORDS mplayer media music video
  EXEC "sh -c \"exec vantor -p /usr/bin/mplayer -h \\\\\"\\\\$HOME\\\\\" -d \\\\\"\\\\$HOME\\\\\"\"")
suite_install_program(ezx-am MANUAL ezx-am.1)

set(SUITE_DOC_DIR share/doc/ezxsuite)
install(FILES ${SUITE_PACKAGING_DIR}/copyright DESTINATION ${SUITE_DOC_DIR})
install(FILES ${SUITE_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME ezxsuite)
string(TIMESTAMP SUITE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${SUITE_PACKAGING_DIR}/changelog.in ${SUITE_STAGING_DIR}/changelog @ONLY)
suite_gzip(${SUITE_STAGING_DIR}/changelog ${SUITE_STAGING_DIR}/changelog.gz)
install(FILES ${SUITE_STAGING_DIR}/changelog.gz DESTINATION ${SUITE_DOC_DIR})

# Device mode (packaging/device/): the starter on the framebuffer and keypad, the
# keypad's keymap, and examples for starting a program at boot.
install(PROGRAMS ${SUITE_PACKAGING_DIR}/device/ezxsuite-device DESTINATION ${SUITE_INSTALL_DIR})
install(FILES ${SUITE_KEYMAP} DESTINATION share/ezxsuite)
add_dependencies(programs keypad_keymap)
install(FILES ${SUITE_PACKAGING_DIR}/device/ezxsuite-device@.service ${SUITE_PACKAGING_DIR}/device/inittab.example
  ${SUITE_PACKAGING_DIR}/device/ezxsuite-device.default DESTINATION ${SUITE_DOC_DIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ezxsuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keypad file manager, tab launcher and MPlayer front-end")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvane (two-panel file manager), tablaunch-navmenus and tablaunch-onemenu
(configuration-driven tab launcher) and vantor (MPlayer front-end), written
for a 240 x 320 keypad handset and running on Qt 6.
Each user gets a program folder of their own under ~/.local/share/ezxsuite/.")
set(CPACK_PACKAGE_CONTACT ${SUITE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
find_program(SUITE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SUITE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the Qt 6 libraries and C/C++ runtimes, with versions
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6core6, libqt6gui6, libqt6widgets6, ")
endif()
# Without a platform plugin (xcb, wayland) no program starts; the library
# dependencies above do not bring it.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mplayer, xdg-utils")
include(CPack)
