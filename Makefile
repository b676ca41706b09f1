# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)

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
	@bash tools/scripts/fuzz.sh

clean:
	rm -rf build
