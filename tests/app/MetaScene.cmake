# A meta screen's scene opens instead of the start scene, runs without an error, and an
# unknown scene name ends the run with exit code 2.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND "${GAME}" --scene Leaderboard --frames 200 --data-dir "${DATA_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellmark --scene Leaderboard exited with ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "scene loaded: Leaderboard")
  message(FATAL_ERROR "vellmark did not load the leaderboard scene:\n${out}")
endif()
if(err MATCHES "error")
  message(FATAL_ERROR "vellmark --scene Leaderboard logged an error:\n${err}")
endif()
if(NOT EXISTS "${DATA_DIR}/SaveGame0.json")
  message(FATAL_ERROR "the leaderboard's cards were not saved when the run ended")
endif()
execute_process(COMMAND "${GAME}" --scene Nowhere --frames 1 --data-dir "${DATA_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no scene named 'Nowhere'")
  message(FATAL_ERROR "vellmark --scene Nowhere exited with ${rc}:\n${out}\n${err}")
endif()
