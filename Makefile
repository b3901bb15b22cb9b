# SPDX-License-Identifier: MIT
# Two commands matter: `make run` opens the program, `make test` passes the suite.
# Each installs the Debian packages it needs first (as root; otherwise it says how).

BUILD      ?= build
RUN_BUILD  ?= build-run
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
CLANG_BUILD ?= build-clang
# The project's own builds treat warnings as errors; a plain CMake configure does not.
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
JOBS ?= $(shell nproc)

# The packages each target needs come from debian/control (tools/packages says how).

.PHONY: all run test fresh-check build-tests test-load test-clang sanitize bench fuzz deb package-test package-check deps deps-run deps-deb deps-package-test deps-check deps-test deps-clang deps-bench deps-fuzz clean

all: test

# Everything the build, the tests and the benchmarks need.
deps: deps-bench

deps-run deps-test deps-clang deps-bench deps-fuzz deps-deb deps-package-test deps-check: deps-%:
	@./tools/ensure-packages $(patsubst check,package-check,$*)

run:
	@./tools/run-program --check
	@./tools/ensure-packages run
	cmake -S . -B $(RUN_BUILD) $(CMAKE_FLAGS) -DPUZZLE_TESTS=OFF
	cmake --build $(RUN_BUILD) --target puzzle-solver -j $(JOBS)
	@./tools/run-program $(RUN_BUILD)/ui/puzzle-solver

# Cases that need root skip themselves for a developer who is not root, and say why at
# the end; under CI=true they fail instead.
test: build-tests
	status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=$$?; \
	  ./tools/report-skips $(BUILD); exit $$status

build-tests: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DPUZZLE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The load check: the whole suite while two processor hogs and a disk writer keep the
# machine busy (tools/with-load), then LOAD_REPEAT more runs of each test that starts
# real servers (X, Wayland, the buses, a window manager, the screen reader), still busy.
LOAD_REPEAT ?= 5
SERVER_TESTS = ProgramSmokeTest|InstalledProgramSmokeTest|DisplayChoiceTest|ProgramWindowManagerTest|OutOfMemoryMenuTest|WaylandSessionTest|AccessibilityBusTest|ScreenReaderTest
test-load: build-tests
	./tools/with-load sh -c 'ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) && \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -R "^($(SERVER_TESTS))$$" --repeat until-fail:$(LOAD_REPEAT)'

# The suite built with clang, run in a German locale: no test may depend on the
# system's messages being English.
test-clang: deps-clang
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) $(CMAKE_FLAGS) -DPUZZLE_TESTS=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	./tools/with-locale de_DE.UTF-8 ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

sanitize: deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DPUZZLE_SANITIZE=ON -DPUZZLE_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DPUZZLE_TESTS=OFF -DPUZZLE_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@./tools/run-benchmarks $(BENCH_BUILD)

# Feeds the solution-file loader random bytes for FUZZ_SECONDS, starting from the seed
# corpus (new finds go to a scratch copy, not into the repository).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DPUZZLE_FUZZ=ON -DPUZZLE_TESTS=ON
	cmake --build $(FUZZ_BUILD) --target solution_file_fuzzer -j $(JOBS)
	corpus=$$(mktemp -d) && cp tests/fuzz/corpus/* $$corpus/ && \
	  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(FUZZ_BUILD)/tests/solution_file_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 $$corpus; \
	  status=$$?; rm -rf $$corpus; exit $$status

# The Debian packages, built from the source package in debian/ by dpkg-buildpackage (in a
# copy of the tree inside $(DEB_BUILD)); the last line printed is the binary package's path.
DEB_BUILD ?= build-deb
deb: deps-deb
	@./tools/make-deb $(DEB_BUILD)

# The source package as Debian checks it: two builds by an ordinary user that must give the
# same bytes, its contents, lintian, and its autopkgtest tests against the package installed
# on this machine (as root; purged after). Part of CI.
package-test: deps-package-test
	@./tools/check-package

# The README's commands in fresh minimal roots of Debian 12 and 13, as a newcomer follows
# them (tools/fresh-check). Needs root and Debian's package servers; part of CI.
FRESH_RELEASES ?= bookworm trixie
fresh-check: deps-check
	@status=0; for release in $(FRESH_RELEASES); do ./tools/fresh-check $$release || status=1; done; exit $$status

# The package built in a clean build root and installed with apt into a fresh root, of
# Debian 12 and of Debian 13, and run there. Takes minutes, needs root and the network;
# not part of CI (make fresh-check, which is, builds and checks the package in each release).
package-check: deps-check
	@status=0; for release in $(FRESH_RELEASES); do ./tools/package-check $(DEB_BUILD) $$release || status=1; done; exit $$status

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD) $(DEB_BUILD)
