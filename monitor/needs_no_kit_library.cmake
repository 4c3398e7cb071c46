# Sentrel may be installed without Quorvant, so it must not need the kit's
# shared libraries that only Quorvant's files bring.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}: ${result}")
endif()
foreach(library z21adi2r zedero2z razuvu2r)
  if(dynamic MATCHES "lib${library}\\.so")
    message(FATAL_ERROR "${PROGRAM} needs lib${library}.so, which is installed only with Quorvant")
  endif()
endforeach()
