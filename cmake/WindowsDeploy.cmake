# What windeployqt would place beside the programs, for a cross build with
# mingw-w64 where windeployqt (a Windows program of Qt's tools) cannot run:
# the Qt DLLs the programs link, the platform and style plugins they load, and
# the compiler's run-time DLLs that Qt and the programs share. With them the
# installed bin folder runs on a Windows machine without Qt.
set(z31_qt_dlls)
foreach(module Core Gui Widgets SerialPort)
    list(APPEND z31_qt_dlls "$<TARGET_FILE:Qt6::${module}>")
endforeach()
install(FILES ${z31_qt_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zandor31)
# The windows platform plugin draws the windows; offscreen is for running
# without a desktop (tests, pictures by z31).
install(FILES "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "$<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>"
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms COMPONENT zandor31)
if(TARGET Qt6::QWindowsVistaStylePlugin)
    install(FILES "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" DESTINATION ${CMAKE_INSTALL_BINDIR}/styles
            COMPONENT zandor31)
endif()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "${runtime} not found by ${CMAKE_CXX_COMPILER}: the programs would not start")
    endif()
    get_filename_component(runtime_path "${runtime_path}" REALPATH)
    install(FILES "${runtime_path}" DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${runtime} COMPONENT zandor31)
endforeach()
