# Every binary is hardened as Debian builds its packages (dpkg-buildflags with
# hardening=+all): position-independent executables, a stack protector,
# relocations read-only and bound at start, and fortified C library calls.
# The sanitizer and fuzzing builds leave the last out (it hides faults from
# AddressSanitizer), as do builds without optimisation, which it needs.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
# Fortified, glibc marks calls such as fchown() warn_unused_result, which a
# (void) cast does not quiet in GCC; the code ignores such results only where a
# failure is accepted (an owner given back where the user may), so the
# warnings stay off, as without fortification.
if(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-Wno-unused-result>")
endif()
