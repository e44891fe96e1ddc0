# Run by cpack before it installs the project into its staging folder
# (CPACK_INSTALL_SCRIPTS, see Packaging.cmake): builds the two programs the
# package holds, and only those, so that the package target works in a fresh
# build folder and a package never holds programs older than their sources.
# Programs already up to date cost the build tool's check.
set(z31_build "${CPACK_Z31_CMAKE_COMMAND}" --build "${CPACK_Z31_BINARY_DIR}" --target zandor31 z31)
if(CPACK_BUILD_CONFIG)
    list(APPEND z31_build --config "${CPACK_BUILD_CONFIG}")
endif()
# Under make's package target this runs inside a recipe that make hands none
# of its job slots: the inner build drops the outer make's flags (their job
# server is closed to it) and takes its job count instead.
if("$ENV{MAKEFLAGS}" MATCHES "(^| )-j *([0-9]+)")
    list(APPEND z31_build --parallel ${CMAKE_MATCH_2})
endif()
message(STATUS "Building zandor31 and z31 for the package")
execute_process(COMMAND "${CPACK_Z31_CMAKE_COMMAND}" -E env --unset=MAKEFLAGS --unset=MFLAGS ${z31_build}
                RESULT_VARIABLE z31_build_result)
if(NOT z31_build_result EQUAL 0)
    message(FATAL_ERROR "Building zandor31 and z31 for the package failed: ${z31_build_result}")
endif()
