# Runs the native game and the cross-built one (under its emulator) for the
# same seed and number of frames, each with a fresh data folder, and fails
# unless both print the same log.
#
# Two things may differ and are masked before comparing: the data folder's
# path (each run has its own) and wall-clock durations ("in 253.2 ms"), which
# measure the machine. Everything else - the level, its locations and
# enemies, navigation polygons, frames and game time - must match exactly.
#
# cmake -DEMULATOR=<cmd;args> -DTARGET_GAME=<exe> -DHOST_GAME=<exe> -DSEED=<n>
#       -DFRAMES=<n> -DWORK_DIR=<dir> -P CompareWithHost.cmake

foreach(var TARGET_GAME HOST_GAME SEED FRAMES WORK_DIR)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "CompareWithHost: ${var} not given")
  endif()
endforeach()
if(NOT EXISTS "${HOST_GAME}")
  message(FATAL_ERROR "CompareWithHost: no native game at '${HOST_GAME}'. Build it first "
                      "(cmake --preset asan && cmake --build --preset asan --target vellmark) "
                      "or configure with -DVELLMARK_HOST_VELLMARK=<path>.")
endif()

# Runs one game; sets <out_var> to its log with machine-dependent parts masked.
function(run_game out_var name)
  set(data_dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${data_dir}")
  file(MAKE_DIRECTORY "${data_dir}")
  execute_process(
    COMMAND ${ARGN} --seed ${SEED} --frames ${FRAMES} --data-dir "${data_dir}"
    OUTPUT_VARIABLE out ERROR_VARIABLE out
    RESULT_VARIABLE rc TIMEOUT 240)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "CompareWithHost: the ${name} game exited with '${rc}':\n${out}")
  endif()
  string(REPLACE "${data_dir}" "<data folder>" out "${out}")
  string(REGEX REPLACE "[0-9]+(\\.[0-9]+)? ms" "<n> ms" out "${out}")
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_game(host_log host "${HOST_GAME}")
run_game(target_log target ${EMULATOR} "${TARGET_GAME}")

# Both logs must show the level actually loaded: two empty or failed logs
# would otherwise compare equal.
if(NOT host_log MATCHES "level [0-9]+ \\([^)]*\\): [0-9]+ locations, [0-9]+ enemies")
  message(FATAL_ERROR "CompareWithHost: the native game did not report a loaded level:\n${host_log}")
endif()

if(NOT host_log STREQUAL target_log)
  file(WRITE "${WORK_DIR}/host.log" "${host_log}")
  file(WRITE "${WORK_DIR}/target.log" "${target_log}")
  execute_process(COMMAND diff -u "${WORK_DIR}/host.log" "${WORK_DIR}/target.log" OUTPUT_VARIABLE delta)
  message(FATAL_ERROR "CompareWithHost: seed ${SEED}: the cross-built game's log differs from the native one:\n${delta}")
endif()
message(STATUS "seed ${SEED}: same log on both\n${host_log}")
