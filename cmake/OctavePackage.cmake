# Assembles the Octave package: run as
#   cmake -DSOURCE_DIR=... -DPACKAGE_DIR=... -DTARBALL=... -DVERSION=... -DDATE=... -P OctavePackage.cmake
#
# The tarball holds DESCRIPTION, COPYING, INDEX, src/ (the module sources, the
# in-host build script and a Makefile that runs it) and inst/ (the m-files a
# user calls besides the modules). `pkg install` builds the modules into inst/.

file(REMOVE_RECURSE ${PACKAGE_DIR})
set(root ${PACKAGE_DIR}/meshprops)
file(MAKE_DIRECTORY ${root}/src ${root}/inst)

set(PROJECT_VERSION ${VERSION})
set(MESHPROPS_PACKAGE_DATE ${DATE})
configure_file(${SOURCE_DIR}/toolbox/package/DESCRIPTION.in ${root}/DESCRIPTION @ONLY)
configure_file(${SOURCE_DIR}/LICENSE ${root}/COPYING COPYONLY)
configure_file(${SOURCE_DIR}/toolbox/package/INDEX ${root}/INDEX COPYONLY)
configure_file(${SOURCE_DIR}/toolbox/package/Makefile ${root}/src/Makefile COPYONLY)

# Of host/ only the headers the entry points include, not the in-process
# host below it: in the package the real host's own <mex.h> stands behind them.
file(GLOB host_headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/host/*.h)
foreach(file IN LISTS host_headers)
  configure_file(${SOURCE_DIR}/${file} ${root}/src/${file} COPYONLY)
endforeach()
foreach(folder mass_properties mass_properties_jacobian mesh_export mesh_import)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.inc ${SOURCE_DIR}/${folder}/*.m)
  foreach(file IN LISTS files)
    configure_file(${SOURCE_DIR}/${file} ${root}/src/${file} COPYONLY)
  endforeach()
endforeach()
configure_file(${SOURCE_DIR}/toolbox/build_meshprops.m ${root}/src/toolbox/build_meshprops.m COPYONLY)
foreach(file torus_mesh.m meshprops_demo.m)
  configure_file(${SOURCE_DIR}/toolbox/${file} ${root}/inst/${file} COPYONLY)
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${TARBALL} meshprops
                WORKING_DIRECTORY ${PACKAGE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not create ${TARBALL}")
endif()
