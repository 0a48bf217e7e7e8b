# The hardening a Debian package is expected to have, for every optimised configuration:
# position-independent executables, stack protection, checked string and memory functions, and
# a read-only relocation table resolved at start-up.
#
# On by default, so a packager building from CMake gets it without a preset; off with the
# sanitizers, which bring their own checks and do not mix with _FORTIFY_SOURCE. None of these
# flags changes floating-point code generation.
option(FEEDER_HARDENING "Build with stack protection, _FORTIFY_SOURCE, PIE and full RELRO"
       ${PROJECT_IS_TOP_LEVEL})
if(FEEDER_SANITIZE)
  set(FEEDER_HARDENING OFF)
endif()

if(FEEDER_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  set(feeder_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options($<${feeder_optimised}:-fstack-protector-strong>)
  # _FORTIFY_SOURCE needs the optimiser; a packager who sets it (dpkg-buildflags puts it in
  # CPPFLAGS) keeps the level chosen there.
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<${feeder_optimised}:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options($<${feeder_optimised}:LINKER:-z,relro,-z,now>)
endif()
