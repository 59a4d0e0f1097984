# Thin wrapper around the CMake build; see README.md.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build install uninstall run test sdk-check sdk-programs test-sanitize fuzz stress bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program in $(PREFIX)/bin, its SDK in $(PREFIX)/lib/vorn/sdk, the desktop
# entry and icons in $(PREFIX)/share; DESTDIR stages all of it in a folder.
PREFIX ?= /usr/local
DESTDIR ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last install from this build put in place (give it the
# install's DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vorn sdk
	$(BUILD)/vorn $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 600

# Small programs written the platform's way, built with the SDK's bemake and
# engine and run under Xvfb (screenshots in $(BUILD)/e2e-artifacts/sdk_*.png).
sdk-check: build
	ctest --test-dir $(BUILD) -R 'SdkSamples|MakefileEngine|RcTest|HeadersTest' --output-on-failure --timeout 600

# The corpus of programs written the platform's way (tests/e2e/platform_programs),
# each built with bemake and run under Xvfb (screenshots in
# $(BUILD)/e2e-artifacts/programs_*.png), then a count of the outcome.
PROGRAMS_DIR := $(BUILD)/e2e-artifacts/programs
sdk-programs: build
	@rm -rf $(PROGRAMS_DIR)
	-ctest --test-dir $(BUILD) -R 'PlatformPrograms' -j $(JOBS) --output-on-failure --timeout 600
	@echo "$$(ls $(PROGRAMS_DIR)/*.built 2>/dev/null | wc -l) of $$(ls -d tests/e2e/platform_programs/*/ | wc -l) build, $$(ls $(PROGRAMS_DIR)/*.shown 2>/dev/null | wc -l) show their window"

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DVORN_SANITIZE=ON -DVORN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 900 -LE e2e

# libFuzzer programs (clang); FUZZ_SECONDS bounds each run. Crash inputs go
# to $(BUILD)/fuzz-artifacts/<target>/.
FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVORN_FUZZ=ON -DVORN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/tests/*_fuzz; do \
		name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name $(BUILD)/fuzz-artifacts/$$name; \
		echo "== $$name"; \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
		$$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(BUILD)/fuzz-artifacts/$$name/ \
			$(FUZZ_BUILD)/corpus/$$name tests/fuzz/corpus/$$name || exit 1; \
	done

# Not part of test: the concurrent-window test and the e2e suite (each test in
# its own process, as ctest runs them), each run STRESS_RUNS times with
# STRESS_JOBS at once; the failures are counted and their logs kept in
# $(BUILD)/stress/. The suite's runs take long: STRESS_RUNS=20 gives a sample.
STRESS_RUNS ?= 200
STRESS_JOBS ?= 4
stress: build
	@scripts/stress.sh program concurrent-windows $(STRESS_RUNS) $(STRESS_JOBS) $(BUILD)/stress \
		$(BUILD)/tests/test_e2e --gtest_filter=X11BackendTest.WindowsComeAndGoFromManyThreads
	@scripts/stress.sh ctest e2e-suite $(STRESS_RUNS) $(STRESS_JOBS) $(BUILD)/stress $(BUILD) e2e

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*_bench; do echo "== $$(basename $$b)"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
