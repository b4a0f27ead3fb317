# Floating-point discipline of every numerical target.
#
# The kernels' results are bit-reproducible only if each operation is rounded
# on its own in the order the source gives: no fused multiply-add contraction
# and none of the reassociating or approximating "fast math" relaxations.
# Targets link `meshprops_numerics` to get the flags; the check below refuses a
# configuration whose global flags would relax them behind the targets' back.

add_library(meshprops_numerics INTERFACE)
if(MSVC)
  # /fp:precise without /fp:contract: no contraction, no reassociation.
  target_compile_options(meshprops_numerics INTERFACE /fp:precise)
else()
  # Clang contracts by default, so the flag matters there most.
  target_compile_options(meshprops_numerics INTERFACE -ffp-contract=off -fno-fast-math)
endif()

set(_meshprops_flag_text "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}}")
string(TOUPPER "${CMAKE_BUILD_TYPE}" _meshprops_build_type)
string(APPEND _meshprops_flag_text " ${CMAKE_CXX_FLAGS_${_meshprops_build_type}}")
foreach(relaxing_flag -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math
                      -freciprocal-math -ffp-contract=fast -ffp-contract=on
                      /fp:fast /fp:contract)
  string(FIND "${_meshprops_flag_text}" "${relaxing_flag}" _meshprops_found)
  if(NOT _meshprops_found EQUAL -1)
    message(FATAL_ERROR "${relaxing_flag} in the compiler flags would change the kernels' "
                        "results; remove it.")
  endif()
endforeach()
