# Thin wrapper around CMake. `make run` builds and starts the program,
# `make test` builds and runs every test (plain build and sanitizer build).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?=
FUZZ_TARGETS ?= screen_writer key_translation key_decoder program
FUZZ_LIMIT   := $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS))

.PHONY: all deps build run test test-plain test-asan fuzz bench clean

all: build

# Installs cmake, g++, ninja, GoogleTest and tmux where they are missing.
deps:
	@tools/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DSCRIVO_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/scrivo-printers

# The tests build with warnings as errors (SCRIVO_WERROR), so that the tree
# stays at zero warnings; the option stays on in those build folders.
test-plain: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DSCRIVO_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake -S . -B $(ASAN_BUILD) -DSCRIVO_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

test: test-plain test-asan

# Figures, not tests: bytes per frame against ncurses and a floor, CPU per
# key, start-up time, idle CPU and peak memory. Needs libncurses-dev.
bench: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target scrivo-bench
	./$(BUILD)/bench/scrivo-bench

# Runs each fuzz target for FUZZ_SECONDS (or FUZZ_RUNS inputs), starting from
# its kept inputs; new inputs go to $(FUZZ_BUILD)/corpus/<target>, faults to
# $(FUZZ_BUILD)/faults/.
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSCRIVO_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/faults $(FUZZ_BUILD)/logs
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $$t ($(FUZZ_LIMIT), log in $(FUZZ_BUILD)/logs/$$t.log)"; \
	  $(FUZZ_BUILD)/tests/80-fuzz/fuzz_$$t $(FUZZ_BUILD)/corpus/$$t tests/80-fuzz/corpus/$$t \
	    $(FUZZ_LIMIT) -artifact_prefix=$(FUZZ_BUILD)/faults/$$t- \
	    -print_final_stats=1 >$(FUZZ_BUILD)/logs/$$t.log 2>&1; status=$$?; \
	  grep -E '^(#|stat::|==|SUMMARY)' $(FUZZ_BUILD)/logs/$$t.log | tail -n 12; \
	  [ $$status -eq 0 ] || exit $$status; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
