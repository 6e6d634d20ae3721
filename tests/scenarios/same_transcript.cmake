# Runs one scenario twice, from two working folders (each with its own way of naming the scenario file), and
# fails unless both runs pass with the same transcript.
#   cmake -DORVIX=orvix -DFIRST_DIR=dir -DFIRST=file.scn -DSECOND_DIR=dir -DSECOND=path/file.scn -P same_transcript.cmake
foreach(run FIRST SECOND)
  execute_process(COMMAND "${ORVIX}" run "${${run}}" WORKING_DIRECTORY "${${run}_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "orvix run ${${run}} in ${${run}_DIR} failed (${status}):\n${out_${run}}\n${err}")
  endif()
endforeach()
if(NOT out_FIRST STREQUAL out_SECOND)
  message(FATAL_ERROR "the transcripts differ:\n--- first\n${out_FIRST}\n--- second\n${out_SECOND}")
endif()
