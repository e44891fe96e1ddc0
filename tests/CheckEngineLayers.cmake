# Dependencies point down. Fails, naming each file and include, when a folder of
# src/ or tools/ includes a folder it must not, or when a folder has no place
# in the ranks below (a new folder must be placed before it is used).
#
#   cmake -DROOT=<project folder> -P CheckEngineLayers.cmake
cmake_minimum_required(VERSION 3.25)

# Engine folders, lowest first; an engine folder includes only lower ones.
# Folders on one line share a rank: siblings, neither includes the other.
set(engine_ranks
    "platform"
    "config grid"
    "gps instrument"
    "datafile"
    "map profiles"
    "panels"
    "logging")
# Around them:
# - X/ui may include X, lower engine folders, the ui folders of lower engine
#   folders, and platform/ui and platform/qt;
# - platform/qt (the Qt side of the OS boundary) includes platform only, and
#   platform/ui is the ui folder of the lowest rank;
# - no engine folder includes a ui folder or platform/qt;
# - app (the window program) is on top and may include any folder of src/;
# - tools/z31 may include any folder of src/ but app.

# Arrows allowed against the rule, each "file|include": none.
set(exceptions "")

if(NOT ROOT)
    message(FATAL_ERROR "CheckEngineLayers: give the project folder with -DROOT=...")
endif()

# Sets <prefix>_kind (engine, ui, qt, app, tool or unknown), <prefix>_base (the
# engine folder a ui folder belongs to) and <prefix>_rank for folder <dir>,
# named as an include names it (gps, gps/ui, platform/qt) or tools/z31.
function(classify dir prefix)
    set(kind unknown)
    set(base "")
    set(rank -1)
    if(dir STREQUAL "app")
        set(kind app)
    elseif(dir STREQUAL "tools/z31")
        set(kind tool)
    elseif(dir STREQUAL "platform/qt")
        set(kind qt)
        set(base platform)
        set(rank 0)
    else()
        set(engine ${dir})
        if(dir MATCHES "^([^/]+)/ui$")
            set(engine ${CMAKE_MATCH_1})
        endif()
        set(r 0)
        foreach(line IN LISTS engine_ranks)
            string(REPLACE " " ";" names "${line}")
            if(engine IN_LIST names)
                set(rank ${r})
                set(base ${engine})
                if(engine STREQUAL dir)
                    set(kind engine)
                else()
                    set(kind ui)
                endif()
            endif()
            math(EXPR r "${r} + 1")
        endforeach()
    endif()
    set(${prefix}_kind ${kind} PARENT_SCOPE)
    set(${prefix}_base ${base} PARENT_SCOPE)
    set(${prefix}_rank ${rank} PARENT_SCOPE)
endfunction()

# Sets <out> to "" when folder <from> may include folder <to>, or else to why not.
function(verdict from to out)
    classify(${from} f)
    classify(${to} t)
    set(why "")
    if(from STREQUAL to)
        # Within a folder.
    elseif(t_kind STREQUAL "unknown")
        if(IS_DIRECTORY ${ROOT}/src/${to})
            set(why "src/${to} has no place in the layer ranks")
        endif()
        # Anything else is not ours (a quoted system or generated header).
    elseif(t_kind STREQUAL "app")
        set(why "nothing includes the window program")
    elseif(f_kind STREQUAL "app" OR f_kind STREQUAL "tool")
        # On top: any folder of src/ but app.
    elseif(f_kind STREQUAL "engine")
        if(NOT t_kind STREQUAL "engine")
            set(why "an engine folder includes no ui folder and no platform/qt")
        elseif(t_rank EQUAL f_rank)
            set(why "${from} and ${to} share a rank: neither includes the other")
        elseif(t_rank GREATER f_rank)
            set(why "${from} sits below ${to}")
        endif()
    elseif(f_kind STREQUAL "qt")
        if(NOT to STREQUAL "platform")
            set(why "platform/qt includes platform only")
        endif()
    elseif(f_kind STREQUAL "ui")
        if(t_kind STREQUAL "qt" OR to STREQUAL "platform/ui" OR to STREQUAL f_base)
            # Its own engine folder and the platform's Qt and ui parts.
        elseif(t_rank EQUAL f_rank)
            set(why "${from} and ${to} share a rank: neither includes the other")
        elseif(t_rank GREATER f_rank)
            set(why "${from} sits below ${to}")
        endif()
    endif()
    set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
list(SORT files)
set(report "")
set(unplaced "")
foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX REPLACE "^src/" "" from ${folder})
    classify(${from} f)
    if(f_kind STREQUAL "unknown")
        if(NOT folder IN_LIST unplaced)
            list(APPEND unplaced ${folder})
            string(APPEND report "  ${folder}/ has no place in the layer ranks\n")
        endif()
        continue()
    endif()
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"/]+\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        get_filename_component(to ${included} DIRECTORY)
        verdict(${from} ${to} why)
        if(why AND NOT "${file}|${included}" IN_LIST exceptions)
            string(APPEND report "  ${file} includes \"${included}\": ${why}\n")
        endif()
    endforeach()
endforeach()

if(report)
    message(FATAL_ERROR "Layer rule broken (dependencies point down; the ranks are in "
                        "tests/CheckEngineLayers.cmake):\n${report}")
endif()
list(LENGTH files count)
message(STATUS "Layer rule holds in ${count} files")
