# The ThreadSanitizer build (test.sh --tsan, Z31_TSAN=ON): only the tests that
# run more than one thread, so the stage stays short. Each list names test
# files of the ordinary folders; the files are the same, only grouped into
# fewer executables. A new test of threaded code belongs in one of the lists.

# Engine: the reader threads on scripted ports, the hand-overs to the thread
# that plays the UI thread, the data file written from two threads and the
# alert gate.
set(Z31_TSAN_ENGINE_TESTS
    datafile/DataFileIoTest.cpp
    gps/GpsMonitorReaderTest.cpp
    gps/NmeaReaderThreadTest.cpp
    instrument/Em31LinkTest.cpp
    logging/DataFileSyncerTest.cpp
    logging/InstrumentReconnectTest.cpp
    logging/LineCommandsTest.cpp
    logging/LoggingSessionTest.cpp
    logging/ReadingHandlerTest.cpp
    logging/RunControlTest.cpp
    logging/RunDataFileStepsTest.cpp
    logging/RunMessagesTest.cpp
    logging/RunWriteFailureTest.cpp
    platform/AlertGateTest.cpp)
# The Qt serial port (its private I/O thread, a reader thread on a
# pseudo-terminal) and the alert player.
set(Z31_TSAN_SERIAL_TESTS
    serial/QtAlertPlayerTest.cpp
    serial/QtSerialPortTest.cpp)
# End to end: z31 log against z31 sim, and z31 nmea on the simulator's GPS
# port. The test processes run no threads of ours; what is checked is the z31
# they start, itself instrumented (both readers, the hand-overs and the serial
# port's I/O thread of z31 log, the NMEA reader of z31 nmea). GpsEndToEndTest and
# SimEndToEndTest are left out: they run serial port readers in the test
# process after starting z31 sim with QProcess, and the Qt 6.4 QProcess starts
# its child with a clone that shares the parent's memory until the exec; the
# checker's bookkeeping done in that child corrupts the parent's (later
# locks of the starting thread went unseen), so the reports there are noise.
# Their readers run in z31 log here, and the serial port's threads in tsan_serial.
set(Z31_TSAN_TOOLS_TESTS
    tools/LogEndToEndTest.cpp
    tools/NmeaLiveTest.cpp)

list(TRANSFORM Z31_TSAN_ENGINE_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
add_executable(tsan_engine ${Z31_TSAN_ENGINE_TESTS})
target_link_libraries(tsan_engine PRIVATE z31engine GTest::gtest GTest::gmock GTest::gtest_main)
target_include_directories(tsan_engine PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_compile_definitions(tsan_engine PRIVATE Z31_TEST_DATA="${Z31_TEST_DATA}")
gtest_discover_tests(tsan_engine PROPERTIES LABELS tsan DISCOVERY_TIMEOUT 60)

if(NOT Z31_ENGINE_ONLY)
    foreach(group serial tools)
        string(TOUPPER ${group} upper)
        set(sources ${Z31_TSAN_${upper}_TESTS})
        list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
        add_executable(tsan_${group} ${sources})
        target_link_libraries(tsan_${group} PRIVATE z31tool z31platform z31engine Qt6::Core Qt6::Test GTest::gtest
                                                    GTest::gmock GTest::gtest_main)
        target_include_directories(tsan_${group} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
        target_compile_definitions(tsan_${group} PRIVATE Z31_TEST_DATA="${Z31_TEST_DATA}" Z31_TOOL="$<TARGET_FILE:z31>")
        add_dependencies(tsan_${group} z31)
        # The export check runs z31 log as the other runs do, then a z31 export
        # that starts no thread: 50 s that would find nothing new here.
        gtest_discover_tests(tsan_${group} TEST_FILTER -LogEndToEnd.ExportedReadingsLieWhereTheInstrumentWas
                             PROPERTIES LABELS tsan ENVIRONMENT QT_QPA_PLATFORM=offscreen DISCOVERY_TIMEOUT 60)
    endforeach()
endif()
