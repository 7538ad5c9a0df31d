# Cross build for 32-bit ARM (Debian's armhf) with Debian's cross toolchain and
# the multiarch Qt libraries (qt6-base-dev:armhf); scripts/armhf.sh sets both up.
# Qt's code generators (moc, rcc, uic) are the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config)
# Programs the build runs (the picture and keymap tools) and the tests run
# under qemu-user.
find_program(SUITE_QEMU_ARM qemu-arm-static qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_QEMU_ARM})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
# GCC's notes that the ARM parameter passing of some types changed in GCC 7.1:
# nothing here links with code built before it.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
