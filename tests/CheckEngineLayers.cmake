# Fails when an engine folder, or a part of the platform, includes a layer
# above it. Each rule names a folder and the folders its files must not include.
set(rules
    "datafile:map,logging,profiles"
    "map:logging"
    "profiles:logging,map,panels"
    "gps:datafile,logging,map,profiles"
    "instrument:gps,datafile,logging,map,profiles"
    "config:gps,instrument,datafile,logging,map,panels,profiles"
    "platform:config,gps,instrument,datafile,logging,map,panels,profiles"
    "platform/ui:config,gps,instrument,datafile,logging,map,panels,profiles"
    "platform/qt:config,gps,instrument,datafile,logging,map,panels,profiles")
set(offenders)
foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts ${rule})
    list(GET parts 0 dir)
    list(GET parts 1 above)
    string(REPLACE "," "|" above ${above})
    file(GLOB files ${SRC}/${dir}/*.h ${SRC}/${dir}/*.cpp)
    foreach(f IN LISTS files)
        file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
        if(hits)
            list(APPEND offenders "${f}: ${hits}")
        endif()
    endforeach()
endforeach()
if(offenders)
    message(FATAL_ERROR "Engine files include a layer above their own: ${offenders}")
endif()
