# suite_sanitizer_defaults(): every program of a sanitizer build carries the leak
# suppressions of scripts/lsan.supp itself (the runtime asks the program for them
# at start), so they apply however the program is started: by a plain ctest, as
# another user, with an empty environment, or installed from the package.
# LSAN_OPTIONS from the environment still adds to them.
function(suite_sanitizer_defaults)
  set(supp ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${supp})
  file(STRINGS ${supp} lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    string(REPLACE "\\" "\\\\" line "${line}")
    string(REPLACE "\"" "\\\"" line "${line}")
    string(APPEND text "\n    \"${line}\\n\"")
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/sanitizer/lsan_suppressions.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Made by cmake/Sanitizer.cmake from scripts/lsan.supp.
extern \"C\" const char *__lsan_default_suppressions()
{
    return \"\"${text};
}
")
  add_library(sanitizer_defaults OBJECT ${source})
  # Every executable of every folder, made by now.
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE sanitizer_defaults)
      endif()
    endforeach()
  endwhile()
endfunction()
