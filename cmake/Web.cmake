# The WebAssembly build (the "wasm" preset, em++): what the page needs and the tests that prove
# its core behaves as the desktop build's does.
enable_testing()

# GoogleTest from its sources, built with the same toolchain.
set(FEEDER_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the wasm tests")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${FEEDER_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Node.js runs every program of this build; the wasm is embedded in the script.
add_link_options(-sSINGLE_FILE=1)
# memcpy and memset as the memory.copy and memory.fill instructions (every browser of the last
# years has them): without, this toolchain's memcpy hands every copy of 512 bytes or more to a
# JavaScript function, a call out of the module for each row a fill or a copy writes.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

foreach(dir platform/gdi platform/texts model display text platform/window res dialog app settings
            tools/export)
  add_subdirectory(${dir})
endforeach()
add_subdirectory(tests/text)
add_subdirectory(tests/texts)
add_subdirectory(web)
add_subdirectory(bench/web)
