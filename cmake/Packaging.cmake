# What `cmake --install` puts where, and the packages cpack makes of it: a Debian
# package on Linux, an NSIS installer on Windows.
#
# Everything installed belongs to the component "zandor31", and cpack packs that
# component alone, so an install rule some dependency may bring along later (a
# library's headers, its static archives) never ends up in the package. The static
# libraries, tests and benchmarks of this project have no install rules.
include(GNUInstallDirs)

# The install target installs the programs as built, without building the
# whole tree (tests included) first; `cmake --install` never builds. Build
# zandor31 and z31 before either. The package target, and cpack run by hand,
# build those two programs themselves: PackageBuild.cmake, below.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(Z31_PACKAGE_MAINTAINER "Zandor31 developers <zandor31@example.org>"
    CACHE STRING "Maintainer named in the packages")

install(TARGETS zandor31 z31 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zandor31)

# The program plays the copies compiled into it; these are for anyone who wants
# the clips themselves (another player, a louder speaker in the field).
file(GLOB z31_sound_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/sounds/*.wav)
install(FILES ${z31_sound_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/zandor31/sounds COMPONENT zandor31)

if(UNIX AND NOT APPLE)
    # Menu entry and icon for the desktops. The icon is scalable only: every
    # current desktop draws SVG icons at any size, and no SVG renderer is part of
    # the build's dependencies to make bitmaps from it.
    install(FILES ${PROJECT_SOURCE_DIR}/resources/zandor31.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT zandor31)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zandor31.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT zandor31)
endif()

if(WIN32)
    # The Qt DLLs and plugins (platform, multimedia, serial port) must sit next to
    # the programs. windeployqt copies them into the installed bin folder, both on
    # cmake --install and in cpack's own staging folder, so the NSIS installer runs
    # on a machine without Qt. It lies in the bin folder of the Qt the build found
    # (<Qt>/lib/cmake/Qt6); elsewhere, name it with -DZ31_WINDEPLOYQT=.../windeployqt.exe.
    if(MINGW AND CMAKE_CROSSCOMPILING)
        # Cross-built on Linux (scripts/windows-gui.sh): windeployqt is a
        # Windows program; the same files are named here.
        include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeploy.cmake)
    else()
        find_program(Z31_WINDEPLOYQT windeployqt HINTS "${Qt6_DIR}/../../../bin" "${QT6_INSTALL_PREFIX}/bin")
        if(Z31_WINDEPLOYQT)
            install(CODE "
                foreach(program zandor31 z31)
                    execute_process(COMMAND \"${Z31_WINDEPLOYQT}\" --no-translations
                                            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}.exe\"
                                    COMMAND_ERROR_IS_FATAL ANY)
                endforeach()
            " COMPONENT zandor31)
        else()
            message(WARNING "windeployqt not found: installs and packages will lack the Qt DLLs. "
                            "Set Z31_WINDEPLOYQT to the windeployqt.exe of the Qt you build with.")
        endif()
    endif()
    # The compiler's runtime DLLs (MSVC) go into bin as well.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT zandor31)
    include(InstallRequiredSystemLibraries)
endif()

set(CPACK_PACKAGE_NAME zandor31)
set(CPACK_PACKAGE_VENDOR "Zandor31")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${Z31_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Field logger for real-time ground-conductivity surveys")
# Lines of the Debian description's long part; cpack indents them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zandor31 reads an EM31-MK2 ground-conductivity meter and a GPS receiver\n"
    "from their serial ports, writes every reading and position into a survey\n"
    "data file that only ever grows, and draws a live colour map of the survey\n"
    "track with profiles and status panels. z31 is its command-line companion:\n"
    "settings, a simulator of the meter and the receiver, logging without a\n"
    "window, file summaries, NMEA checks, map pictures and serial port names.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};zandor31;/")
# Built-in targets take no add_dependencies, and with the setting above make's
# package target depends on nothing that builds: cpack builds what it packs
# before installing it (Ninja's package target builds all anyway).
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageBuild.cmake)
set(CPACK_Z31_CMAKE_COMMAND "${CMAKE_COMMAND}")
set(CPACK_Z31_BINARY_DIR "${CMAKE_BINARY_DIR}")

if(WIN32)
    set(CPACK_GENERATOR NSIS)
    # Zandor31-<version>-setup.exe
    set(CPACK_PACKAGE_FILE_NAME "Zandor31-${PROJECT_VERSION}-setup")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zandor31")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Zandor31")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_PACKAGE_NAME "Zandor31 ${PROJECT_VERSION}")
    set(CPACK_NSIS_DISPLAY_NAME "Zandor31 ${PROJECT_VERSION}")
    # Start-menu shortcut "Zandor31" to bin\zandor31.exe; z31 is started from a
    # command prompt.
    set(CPACK_PACKAGE_EXECUTABLES zandor31 "Zandor31")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
    set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\zandor31.exe")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # A 64-bit installer for the 64-bit program: it runs where only 64-bit
    # programs run (Wine without its 32-bit part) and sees the real Program
    # Files and registry, not the 32-bit views.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
elseif(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    # zandor31_<version>_<arch>.deb
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${Z31_PACKAGE_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # dpkg-shlibdeps (dpkg-dev) names the libraries the programs link: the Qt 6
    # core, gui, widgets, serial port and multimedia runtimes and the C++ runtime.
    # The fonts are loaded by name at run time, so they are named here.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
else()
    set(CPACK_GENERATOR TGZ)
endif()

include(CPack)
