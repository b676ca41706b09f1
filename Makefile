# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
# make fuzz: seconds per target, and how many targets run at once.
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= $(JOBS)

.PHONY: all deps build demo test bench fuzz clean

all: build

deps:
	@bash tools/scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

demo: build
	@bash tools/scripts/demo.sh

test: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	@bash tools/scripts/bench.sh

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash tools/scripts/fuzz.sh

clean:
	rm -rf build
