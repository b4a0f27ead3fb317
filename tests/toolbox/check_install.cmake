# Installs the build into a fresh prefix and checks that the one install folder
# holds every module beside its help file. Run as
#   cmake -DBUILD_DIR=... -DPREFIX=... -DINSTALL_DIR=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(module mass_properties mass_properties_jacobian export_wavefront export_geomfile
               import_wavefront import_geomfile)
  foreach(file ${module}.mex ${module}.m)
    if(NOT EXISTS ${PREFIX}/${INSTALL_DIR}/${file})
      message(FATAL_ERROR "${PREFIX}/${INSTALL_DIR}/${file} was not installed")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
