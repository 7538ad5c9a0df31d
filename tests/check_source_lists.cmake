# Every source file of the suite is named in the CMakeLists.txt of its folder or
# of the nearest folder above it that has one, so that no class or test is left
# out of the build once source lists are explicit. Headers that only tests
# include (fixtures, drivers) need not be listed; demo and sample data is not source.
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
  ${SOURCE_DIR}/filemanager/*.cpp ${SOURCE_DIR}/filemanager/*.h
  ${SOURCE_DIR}/tablaunch/*.cpp ${SOURCE_DIR}/tablaunch/*.h
  ${SOURCE_DIR}/player/*.cpp ${SOURCE_DIR}/player/*.h
  ${SOURCE_DIR}/ezx-am/*.cpp ${SOURCE_DIR}/ezx-am/*.h
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/support/*.h)
set(missing)
foreach(f ${files})
  if(f MATCHES "/(demo|sample|corpus)/")
    continue()
  endif()
  get_filename_component(dir ${f} DIRECTORY)
  set(rel)
  get_filename_component(name ${f} NAME)
  set(rel ${name})
  while(NOT EXISTS ${SOURCE_DIR}/${dir}/CMakeLists.txt)
    get_filename_component(up ${dir} NAME)
    set(rel ${up}/${rel})
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  file(READ ${SOURCE_DIR}/${dir}/CMakeLists.txt listing)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${rel}")
  if(NOT listing MATCHES "(^|[ \t\n(])${pattern}([ \t\n)]|$)")
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "Not in the source list of their CMakeLists.txt:\n  ${text}")
endif()
