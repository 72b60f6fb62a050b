# Set-up, build, run and test. Each target installs what is missing first.

PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            libsqlite3-dev libpugixml-dev libcli11-dev
BUILD := build
ASAN_BUILD := build-asan
JOBS ?= $(shell nproc)
RUN_ARGS ?= --channel ios --seconds 5

.PHONY: all setup build run test test-plain test-sanitize bench clean

all: build

setup:
	@tools/setup.sh $(PACKAGES)

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRACECORE_WERROR=ON

$(ASAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRACECORE_WERROR=ON \
	  -DRACECORE_SANITIZE=ON -DRACECORE_BENCH=OFF

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/racecore run $(RUN_ARGS)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

test: test-plain test-sanitize

bench: build
	./$(BUILD)/racecore_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
