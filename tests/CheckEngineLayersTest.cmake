# The layer check itself: each case plants one file with one include in a tree
# of its own and runs the check on it. "ok" passes; any other verdict must fail
# the check with a message naming the file, the include and that reason.
#
#   cmake -DCHECK=<CheckEngineLayers.cmake> -DWORK=<scratch folder> -P CheckEngineLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(cases
    # Engine folders: lower ones only, never a sibling, a ui folder or Qt.
    "src/datafile/Records.h|gps/Fix.h|ok"
    "src/logging/Run.h|panels/StatusPanelTexts.h|ok"
    "src/gps/Fix.h|datafile/Records.h|gps sits below datafile"
    "src/gps/Fix.h|instrument/Frame.h|gps and instrument share a rank"
    "src/map/Tiles.h|profiles/Curve.h|map and profiles share a rank"
    "src/platform/Ticks.h|config/SurveyConfig.h|platform sits below config"
    "src/panels/Layout.cpp|logging/RunStatus.h|panels sits below logging"
    "src/map/Tiles.h|map/ui/TileStore.h|an engine folder includes no ui folder"
    "src/config/Settings.cpp|platform/qt/QtSerialPort.h|an engine folder includes no ui folder and no platform/qt"
    # ui folders: their own engine folder, lower ones, lower ui folders, the platform's parts.
    "src/panels/ui/Panel.h|gps/Fix.h|ok"
    "src/map/ui/MapWindow.h|config/ui/SetupDialog.h|ok"
    "src/gps/ui/Monitor.h|platform/qt/QtSerialPort.h|ok"
    "src/gps/ui/Monitor.h|platform/ui/Gdi.h|ok"
    "src/panels/ui/Panel.h|logging/RunStatus.h|panels/ui sits below logging"
    "src/map/ui/MapWindow.h|profiles/ui/CurveWidget.h|map/ui and profiles/ui share a rank"
    "src/profiles/ui/CurveWidget.h|logging/ui/LoggingWindow.h|profiles/ui sits below logging/ui"
    "src/map/ui/MapWindow.h|profiles/Curve.h|map/ui and profiles share a rank"
    # The platform's own parts.
    "src/platform/ui/Gdi.h|platform/qt/QtSerialPort.h|ok"
    "src/platform/qt/QtSerialPort.h|platform/ui/Gdi.h|platform/qt includes platform only"
    # On top.
    "src/app/MainWindow.cpp|logging/ui/LoggingWindow.h|ok"
    "tools/z31/RenderCommand.cpp|map/ui/SurveyPicture.h|ok"
    "tools/z31/RenderCommand.cpp|app/MainWindow.h|nothing includes the window program"
    # A folder must be placed before it is used.
    "src/extra/Thing.h|config/SurveyConfig.h|src/extra/ has no place in the layer ranks")

set(failures "")
set(n 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 included)
    list(GET parts 2 expected)
    math(EXPR n "${n} + 1")
    set(root ${WORK}/case${n})
    file(REMOVE_RECURSE ${root})
    file(WRITE ${root}/${file} "// planted\n#include \"${included}\"\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(expected STREQUAL "ok")
        if(NOT rc EQUAL 0)
            string(APPEND failures "${file} including ${included} was refused:\n${out}\n")
        endif()
    else()
        if(expected MATCHES "has no place")
            set(message "${expected}")
        else()
            set(message "${file} includes \"${included}\": ${expected}")
        endif()
        string(FIND "${out}" "${message}" at)
        if(rc EQUAL 0)
            string(APPEND failures "${file} including ${included} passed; expected \"${expected}\"\n")
        elseif(at EQUAL -1)
            string(APPEND failures "${file} including ${included}: no line \"${message}\" in:\n${out}\n")
        endif()
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${n} cases as expected")
