# The entry points. Each does all set-up on a fresh machine.
#   make run   install what is missing, build, run the game headless
#   make test  install, build with AddressSanitizer + UndefinedBehaviorSanitizer, run every test
#   make fuzz  install clang, build the loaders' fuzz targets (libFuzzer, ASan + UBSan) and run
#              each for FUZZ_SECONDS; not part of make test
JOBS ?= $(shell nproc)
RUN_ARGS ?= --seconds 60
FUZZ_SECONDS ?= 60

.PHONY: run test deps build-release build-asan bench fuzz clean

deps:
	@scripts/install-deps

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target vellmark

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build-release
	./build/release/app/vellmark $(RUN_ARGS)

test: build-asan
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz

clean:
	rm -rf build
