# The browser build, configured with emcmake (Debian's emscripten): the same core, the
# CLI and the core's tests run under node, and the page's module in src/web.
#   emcmake cmake -S . -B build/web-core -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_APP=OFF -DKESTRO_BUILD_BENCH=OFF
# Included by the top-level CMakeLists.txt before its tests are set up.

# The core throws EvaluationAborted; WebAssembly's own exceptions cost next to nothing
# until one is thrown (JavaScript-emulated ones wrap every call that may throw).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sTOTAL_STACK=8MB)

# The optimizer of Debian's emscripten finds Debian's acorn only on this path.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
# Node 20's built-in fetch breaks this emscripten's loading of the .wasm file.
find_program(KESTRO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRO_NODE} --no-experimental-fetch)

# No GoogleTest package for emscripten: Debian's sources (googletest), built here.
if(KESTRO_BUILD_TESTS AND NOT TARGET GTest::gtest)
  set(KESTRO_GTEST_SOURCE /usr/src/googletest/googletest)
  if(NOT EXISTS ${KESTRO_GTEST_SOURCE}/src/gtest-all.cc)
    message(FATAL_ERROR "The browser build's tests need Debian's googletest sources: apt-get install googletest")
  endif()
  add_library(kestro_web_gtest STATIC ${KESTRO_GTEST_SOURCE}/src/gtest-all.cc)
  target_include_directories(kestro_web_gtest SYSTEM PUBLIC ${KESTRO_GTEST_SOURCE}/include)
  target_include_directories(kestro_web_gtest PRIVATE ${KESTRO_GTEST_SOURCE})
  add_library(kestro_web_gtest_main STATIC ${KESTRO_GTEST_SOURCE}/src/gtest_main.cc)
  target_link_libraries(kestro_web_gtest_main PUBLIC kestro_web_gtest)
  add_library(GTest::gtest ALIAS kestro_web_gtest)
  add_library(GTest::gtest_main ALIAS kestro_web_gtest_main)
endif()

# The programs that run under node read the test data and standard input from the
# real file system; the page's module (src/web) runs in a browser and does not.
function(kestro_web_node_programs)
  foreach(directory ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/cli ${CMAKE_SOURCE_DIR}/tests)
    if(NOT EXISTS ${directory}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kestro_web_node_programs)

