# cmake -DSRC=<template> -DDST=<file> -DORVANE_DEMO=<folder> -DORVANE_DEMO_VIEWER=<program> -P ConfigureIfMissing.cmake
# Lays out a settings file once; later builds leave the user's changes alone.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" @ONLY)
endif()
