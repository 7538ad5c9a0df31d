# suite_library(<target> SOURCES <files>... LIBS <libs>...)
# A static library of the listed files (relative to the current source folder,
# which goes on the include path). Every file is listed, so a new one shows in
# the diff of the build file that uses it; tests/check_source_lists.cmake (a
# test) finds any file left out.
function(suite_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# suite_program(<target> <program-folder-name> <sources>... LIBS <libs>...)
# The binary lands in its program folder programs/<name>/.
function(suite_program target folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_PROGRAMS_DIR}/${folder})
  # The compilers' version notes (.comment), which strip keeps, are no part of
  # a shipped binary.
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>)
  endif()
endfunction()

# suite_copy_folder(<target> <source-dir> <dest-dir>): keeps a data folder of a program folder in step.
function(suite_copy_folder target src dest)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src}/*)
  set(outs)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${src} ${f})
    add_custom_command(OUTPUT ${dest}/${rel} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${dest}/${rel} DEPENDS ${f})
    list(APPEND outs ${dest}/${rel})
  endforeach()
  string(MAKE_C_IDENTIFIER "${target}_${dest}" stamp)
  add_custom_target(${stamp} ALL DEPENDS ${outs})
  add_dependencies(${target} ${stamp})
endfunction()

# suite_add_tests(TESTS <tst_*.cpp>... LIBS <libs>... [SUFFIX <s>] [DEPENDS <targets>...]):
# one QtTest program per listed file (relative to the current source folder), each with
# its own CTest entry, run offscreen. SUFFIX is appended to every program name, so the
# same tests can be built again against other libraries.
function(suite_add_tests)
  cmake_parse_arguments(ARG "" "SUFFIX" "TESTS;LIBS;DEPENDS" ${ARGN})
  foreach(t ${ARG_TESTS})
    get_filename_component(name ${t} NAME_WE)
    set(name ${name}${ARG_SUFFIX})
    add_executable(${name} ${t})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport Qt6::Test)
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1")
    if(TARGET qemu_user_shim)
      # Through qemu-user, so that every 32-bit program a test starts gets it too.
      list(APPEND environment "QEMU_SET_ENV=LD_PRELOAD=$<TARGET_FILE:qemu_user_shim>")
      add_dependencies(${name} qemu_user_shim)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    if(name IN_LIST SUITE_LONG_TESTS)
      set_tests_properties(${name} PROPERTIES COST 60)
    endif()
  endforeach()
endfunction()
