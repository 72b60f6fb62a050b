# Set-up, build, run and test. Each target installs what is missing first.

PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            libsqlite3-dev libpugixml-dev libcli11-dev nlohmann-json3-dev \
            clang libclang-rt-14-dev llvm
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
JOBS ?= $(shell nproc)
RUN_ARGS ?= --seed 1
# The fuzz targets: `make fuzz` runs them side by side for FUZZ_SECONDS on
# FUZZ_CORES cores; the smoke run of `make test` for FUZZ_SMOKE_SECONDS each.
FUZZ_TARGETS := console_fuzz services_fuzz promo_fuzz gift_code_fuzz store_file_fuzz store_rows_fuzz level_file_fuzz layout_fuzz lan_peer
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_CORES ?= $(JOBS)

.PHONY: all setup build run test test-plain test-sanitize fuzz fuzz-build fuzz-smoke bench clean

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

# The fuzz targets need clang and libFuzzer; the build above does not.
$(FUZZ_BUILD)/build.ninja: | setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DRACECORE_WERROR=ON -DRACECORE_FUZZ=ON -DRACECORE_BENCH=OFF

run: build
	./$(BUILD)/racecore race $(RUN_ARGS)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz-build: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_CORES) $(FUZZ_TARGETS)

fuzz-smoke: fuzz-build
	tools/fuzz.sh --smoke $(FUZZ_SMOKE_SECONDS) $(FUZZ_CORES) $(FUZZ_TARGETS)

test: test-plain test-sanitize fuzz-smoke

bench: build
	./$(BUILD)/racecore_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
