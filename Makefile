# Set-up, build, run and test. Every target installs what it needs first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build run test test-asan bench fuzz package clean
all: build

deps:
	tools/install-deps.sh

CONFIGURE  = cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
# What running needs: the program, and the stand-in game and the sample-pak
# maker that tools/sample-install.sh uses. The tests are built by `make test`.
RUN_TARGETS := kinoreel-vezidir q3-standin make-sample-pak

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	tools/sample-install.sh "$(BUILD)"
	"$(BUILD)/app/kinoreel-vezidir"

# A Debian package of the program (cmake/Package.cmake) in $(BUILD)/:
# builds only the program, then CPack installs it into the package.
package: deps
	tools/install-deps.sh package
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target kinoreel-vezidir
	cd $(BUILD) && cpack

# Every test of the release build (widget tests on Qt's offscreen platform),
# then the tests of the libraries without widget code under ASan and UBSan.
test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKV_GUI=OFF -DKV_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench:
	tools/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# Each fuzz target runs for FUZZ_SECONDS on its seed corpus (copied, so the
# committed seeds stay small); findings land in $(FUZZ_BUILD)/findings.
fuzz:
	tools/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKV_GUI=OFF -DKV_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/findings
	@for f in $(FUZZ_BUILD)/tests/fuzz/fuzz_*; do \
	  [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); seeds=tests/fuzz/corpus/$${name#fuzz_}; \
	  work=$(FUZZ_BUILD)/corpus/$${name#fuzz_}; mkdir -p $$work; \
	  [ -d $$seeds ] && cp -n $$seeds/* $$work/ 2>/dev/null; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/findings/$$name- $$work || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
