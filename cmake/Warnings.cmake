# feeder_warnings(<target> [CONVERSION])
# Applies the project's warning set to a target. CONVERSION adds -Wconversion, which the
# pure libraries (model, display, raster) use because every narrowing there must be deliberate.
function(feeder_warnings target)
  cmake_parse_arguments(ARG "CONVERSION" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(ARG_CONVERSION)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endif()
  if(FEEDER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# feeder_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable, registered test by test with CTest.
# In the WebAssembly build the executable is a script that Node.js runs as one CTest test.
function(feeder_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  feeder_warnings(${name})
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest gtest_main)
    add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS wasm)
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# feeder_add_bench(<name> SOURCES ... LIBS ...)
function(feeder_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  feeder_warnings(${name})
endfunction()
