# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)
# make fuzz: seconds per target, and how many targets run at once.
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= $(JOBS)

.PHONY: all deps build demo test package windows arm64 bench fuzz clean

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
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS)
	ctest --preset arm64

# build/default/pexor_<version>_<arch>.deb
package: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	cmake --build --preset default -j $(JOBS) --target package

# build/windows/pexor.exe
windows: deps
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target pexor

# build/arm64/pexor
arm64: deps
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS) --target pexor

bench: build
	@bash tools/scripts/bench.sh

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash tools/scripts/fuzz.sh

clean:
	rm -rf build
