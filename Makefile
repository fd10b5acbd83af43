# make         build the programs (build/bin/qvlex, build/bin/qvinst, build/bin/qvdict)
# make demo    build the two programs, then start them on sample data in demo/
#              (demo/ is reset: everything in it is replaced)
# make test    build and run every test: unit and end-to-end tests, the same
#              suite under AddressSanitizer and UndefinedBehaviorSanitizer, and
#              the threaded unit tests under ThreadSanitizer, a short run of
#              every fuzzer, and clang-tidy's bugprone checks
# make tidy    clang-tidy's bugprone checks over the sources
# make bench   the dictionary benchmarks (qvlex and qvdict)
# make install install the programs and their manual pages under PREFIX
#              (default /usr/local), below DESTDIR when that is set
JOBS ?= $(shell nproc)
GEN := -G Ninja
CMAKE_FLAGS ?=
# make test passes --quiet: ninja then prints compiler output only.
NINJA_FLAGS ?=
NINJA := $(if $(NINJA_FLAGS),-- $(NINJA_FLAGS))
PREFIX ?= /usr/local

.PHONY: all deps build test unit asan tsan fuzz demo tidy bench install clean

all: build

deps:
	@bash scripts/ensure-deps.sh

build: deps
	cmake -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) $(NINJA)

unit: build
	@bash scripts/ctest_summary.sh build -j $(JOBS) --timeout 300

asan: deps
	cmake -S . -B build-asan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-asan -j $(JOBS) $(NINJA)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/ctest_summary.sh build-asan -j $(JOBS) --timeout 600

# The tests whose code runs on several threads: the worker threads, the
# check, the index's build and search, two dictionaries side by side.
TSAN_TESTS := ^(WorkerThreadsTest|CheckedWordsTest|IndexFileTest|IndexCacheTest|SuggestionsTest|TwoDictionariesTest)\.
tsan: deps
	cmake -S . -B build-tsan $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-tsan -j $(JOBS) --target spelling_tests $(NINJA)
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  bash scripts/ctest_summary.sh build-tsan -j $(JOBS) --timeout 600 -R '$(TSAN_TESTS)'

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers $(NINJA)
	@bash scripts/ctest_summary.sh build-fuzz -j $(JOBS) -R '^fuzz\.'

# The stages in turn, each named, and one line at the end for all of them.
test:
	@JOBS=$(JOBS) bash scripts/test_stages.sh

demo:
	@JOBS=$(JOBS) bash scripts/demo.sh

tidy: build
	@JOBS=$(JOBS) bash scripts/tidy.sh

bench: build
	bash bench/run.sh
	bash bench/qvdict.sh
	bash bench/suggest.sh
	bash bench/hunspell_export.sh
	bash bench/ispell_pipe.sh
	bash bench/real_words.sh
	bash bench/lsp.sh
	bash bench/enchant.sh

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-asan build-tsan build-fuzz demo
