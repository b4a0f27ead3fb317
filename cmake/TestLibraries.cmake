# GoogleTest for the tests: the installed package where there is one. A cross
# build cannot use the build machine's libraries, so it builds GoogleTest
# from the sources Debian's googletest package puts in /usr/src/googletest
# (or MESHPROPS_GOOGLETEST_SOURCE_DIR). Sets MESHPROPS_HAVE_GTEST.

set(MESHPROPS_HAVE_GTEST OFF)
set(MESHPROPS_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the project when cross-compiling")
if(CMAKE_CROSSCOMPILING)
  if(EXISTS ${MESHPROPS_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${MESHPROPS_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
    set(MESHPROPS_HAVE_GTEST ON)
  endif()
else()
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(MESHPROPS_HAVE_GTEST ON)
  endif()
endif()
