# The entry points. Each does all set-up on a fresh machine.
#   make run   install what is missing, build, run the game headless
#   make test  install, build with AddressSanitizer + UndefinedBehaviorSanitizer, run every test,
#              then 25 levels played by the release game (make test-levels), then the same tests
#              cross-built for aarch64 under qemu (make test-arm64)
#   make test-levels              the release game plays 25 levels from a fresh data folder
#   make test-arm64               cross-build for aarch64 (release) and run every test under qemu
#   make test-arm64 ARM64_ASAN=1  also the aarch64 sanitizer build
#   make fuzz  install clang, build the loaders' fuzz targets (libFuzzer, ASan + UBSan) and run
#              each for FUZZ_SECONDS; not part of make test
JOBS ?= $(shell nproc)
RUN_ARGS ?= --seconds 120
FUZZ_SECONDS ?= 60
ARM64_ASAN ?= 0

.PHONY: run test deps deps-arm64 build-release build-asan bench test-levels test-arm64 fuzz clean

deps:
	@scripts/install-deps $(DEPS_OPTIONS)

deps-arm64:
	@scripts/install-deps --arm64

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target vellmark

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build-release
	./build/release/app/vellmark $(RUN_ARGS)

# Everything test-arm64 needs is installed before the native build: the arm64
# libraries can move the native ones to a newer version.
test: DEPS_OPTIONS := --arm64
test: build-asan
	ctest --preset asan -j $(JOBS)
	@$(MAKE) --no-print-directory test-levels
	@$(MAKE) --no-print-directory test-arm64

# The whole loop as a player meets it: levels 0-19, then the loop back to 5, each won, the
# money printed against the stored money. The sanitizer suite plays only the first six (25
# take over thirteen minutes there); the release game plays all 25 in well under a minute.
test-levels: build-release
	cmake "-DGAME=build/release/app/vellmark" -DLEVELS=25 "-DWORK_DIR=build/release/levels" \
	  -P tests/app/LevelsRun.cmake

# The aarch64 game is compared run for run with the native one in build/asan.
test-arm64: deps-arm64
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target vellmark
	cmake --preset arm64-release >/dev/null
	cmake --build --preset arm64-release -j $(JOBS)
	ctest --preset arm64-release -j $(JOBS)
ifeq ($(ARM64_ASAN),1)
	cmake --preset arm64-asan >/dev/null
	cmake --build --preset arm64-asan -j $(JOBS)
	ctest --preset arm64-asan -j $(JOBS)
endif

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; \
	  case $$b in *window_frame) xvfb-run -a -s "-screen 0 1280x2048x24" $$b ;; *) $$b ;; esac; done

fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz

clean:
	rm -rf build
