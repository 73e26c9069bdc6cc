# A data folder that was asked for and cannot be used ends the run with exit code 2 and
# says why, before anything is read or written.
execute_process(COMMAND "${GAME}" --frames 1 --data-dir "${DATA_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "vellmark with --data-dir ${DATA_DIR} exited with ${rc}, not 2\n${out}\n${err}")
endif()
if(NOT err MATCHES "the data folder asked for cannot be used")
  message(FATAL_ERROR "vellmark did not say why it stopped:\n${err}")
endif()
if(out MATCHES "scene loaded")
  message(FATAL_ERROR "vellmark ran the game with an unusable data folder:\n${out}")
endif()
