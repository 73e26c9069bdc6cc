# Cross build for 64-bit Arm Linux (aarch64) with Debian's cross compiler and
# the arm64 libraries installed through multiarch (scripts/install-deps --arm64).
# Programs built here run on this machine under qemu's user-mode emulator.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The host's pkg-config answers with the x86-64 libraries; the compile then
# succeeds and only the link fails. The target's own one reads the arm64 .pc
# files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for aarch64")

# Never pick up a host library by accident.
list(APPEND CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# Test discovery runs each test executable at build time, and CTest runs them
# again, so both go through the emulator. qemu is not given the cross
# toolchain's own root (-L /usr/aarch64-linux-gnu): its glibc is a different
# build from the multiarch one the programs link against, and mixing the two
# hangs every program that starts a thread. Without -L the dynamic loader and
# libraries come from the multiarch paths.
find_program(VELLMARK_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLMARK_QEMU_AARCH64})
