# vellmark --screenshot under a virtual X server writes a PNG of the asked-for
# frame at the window's size, and exits 0. Skipped where xvfb-run is missing.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is not installed (scripts/install-deps installs xvfb)")
  return()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(shot "${WORK_DIR}/frame.png")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" "${GAME}" --screenshot "${shot}" --frames 300 --size 270x480
          --data-dir "${WORK_DIR}/data" --seed 7
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellmark --screenshot exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "screenshot of frame 300 written to")
  message(FATAL_ERROR "the log does not say the screenshot was written:\n${out}")
endif()
# The PNG signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
file(READ "${shot}" head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 8 width)
string(SUBSTRING "${head}" 40 8 height)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${shot} is not a PNG file (starts ${signature})")
endif()
if(NOT width STREQUAL "0000010e" OR NOT height STREQUAL "000001e0")
  message(FATAL_ERROR "${shot} is ${width} x ${height} (hex), not 270 x 480")
endif()
