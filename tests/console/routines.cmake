# cmake -DNM=... -DPROGRAM=... [-DHAS=regex] [-DLACKS=regex] -P routines.cmake: fails unless the
# program's symbols match HAS and none matches LACKS.
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE failure)
if(failure)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
if(DEFINED HAS AND NOT symbols MATCHES "${HAS}")
  message(FATAL_ERROR "${PROGRAM} lacks ${HAS}")
endif()
if(DEFINED LACKS AND symbols MATCHES "${LACKS}")
  message(FATAL_ERROR "${PROGRAM} carries ${CMAKE_MATCH_0}")
endif()
