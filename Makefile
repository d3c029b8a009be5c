# Thin wrapper around CMake.
#   make run        builds the program alone and starts it
#   make test       builds and runs every test (plain build and sanitizer build)
#   make install    installs the terminal and window programs, manual pages,
#                   documents and desktop files (PREFIX=/usr/local, DESTDIR as usual)
#   make package    builds the two Debian packages into $(BUILD)/
#   make web        builds the web page into $(WEB_BUILD)/page/ (emscripten)
#                   and its release archive beside it
#   make web-serve  builds it and serves it on localhost
# Each first installs with apt-get what it needs and the machine lacks.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?=
FUZZ_TARGETS ?= screen_writer key_translation key_decoder program
FUZZ_LIMIT   := $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS))

# Configures build folder $(1) with the options $(2). A folder configured
# before keeps its generator; a new one gets Ninja when there is one (decided
# here, after install-deps, not when make reads this file).
configure = cmake -S . -B $(1) $$([ -f $(1)/CMakeCache.txt ] || ! command -v ninja >/dev/null || echo -G Ninja) $(2)

.PHONY: all build programs run window web web-serve install package test test-plain test-asan test-web fuzz bench bench-web format format-check clean

all: build

# The program alone: a first configure leaves the tests out (no GoogleTest
# needed); a folder that make test configured keeps them but builds only
# the program here.
run:
	@tools/install-deps run
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF)
	cmake --build $(BUILD) -j $(JOBS) --target scrivo-printers
	./$(BUILD)/scrivo-printers

# The program in a window of its own (SDL2), with the PC's screen and
# keyboard. The searches for SDL2 and zlib run again, so that a build folder
# configured before they were installed finds them.
window:
	@tools/install-deps window
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF)
	cmake -S . -B $(BUILD) -U 'SDL2_*' -U 'ZLIB_*' >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target scrivo-printers-window
	./$(BUILD)/scrivo-printers-window

# The program in a web page, built by Debian's emscripten, and its release
# archive. Its generators are native programs: the native build folder runs
# them (target generated-sources: the printer table, the font, the icons) and
# the web build compiles or copies what they wrote.
# Emscripten's scripts need Debian's node modules (acorn), where a node
# installed from elsewhere does not look.
EM_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@tools/install-deps web
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF)
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target generated-sources
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || $(EM_ENV) emcmake $(call configure,$(WEB_BUILD),-DCMAKE_BUILD_TYPE=Release -DSCRIVO_NATIVE_BUILD=$(abspath $(BUILD)))
	$(EM_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page: file://$(abspath $(WEB_BUILD))/page/index.html"
	@echo "Its release archive: $(abspath $(WEB_BUILD))/scrivo-printers-web-$$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt).zip"

web-serve: web
	@echo "Serving the page on http://localhost:$(WEB_PORT)/ (Ctrl-C ends)"
	cd $(WEB_BUILD)/page && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# What install and package take: the terminal and window programs, their
# manual pages, the desktop entry, icons and metadata. The searches for SDL2
# and zlib run again (install-deps has just installed them), and configuring
# fails if the window programs would still be left out, so that every
# machine installs the same files.
programs:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF)
	cmake -S . -B $(BUILD) -U 'SDL2_*' -U 'ZLIB_*' -DSCRIVO_REQUIRE_WINDOW=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target programs

install:
	@tools/install-deps window
	@$(MAKE) --no-print-directory programs
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# Two packages: scrivo-printers (the terminal programs) and
# scrivo-printers-window (the window programs and their desktop files).
package:
	@tools/install-deps package
	@$(MAKE) --no-print-directory programs
	cd $(BUILD) && cpack -G DEB

# Everything, tests included.
build:
	@tools/install-deps test
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(WERROR))
	cmake --build $(BUILD) -j $(JOBS)

# The tests build with warnings as errors (SCRIVO_WERROR), so that the tree
# stays at zero warnings; the option stays on in those build folders.
test-plain: WERROR := -DSCRIVO_WERROR=ON
test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests, and the window's end-to-end test (label window), whose
# programs the leak checker watches too, minus the leaks of the system
# libraries (tests/lsan-system-libraries.supp).
test-asan:
	@tools/install-deps test
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DSCRIVO_SANITIZE=ON -DBUILD_TESTING=ON -DSCRIVO_WERROR=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(unit|window)$$'

# The page in Debian's headless chromium, driven by puppeteer-core (npm).
test-web: web
	@tools/install-deps test
	tests/62-web-e2e/run $(WEB_BUILD)

test: test-plain test-asan test-web
# The three share the build folder and apt-get: one after the other.
.NOTPARALLEL: test

# Figures, not tests: bytes per frame against ncurses and a floor, CPU per
# key, start-up time, idle CPU and peak memory. Needs libncurses-dev; the
# search for it runs again (its cached results dropped), so that a build
# folder configured before it was installed finds it.
bench:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF)
	cmake -S . -B $(BUILD) -U 'CURSES_*' >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target scrivo-bench
	./$(BUILD)/bench/scrivo-bench
	@if cmake --build $(BUILD) -j $(JOBS) --target scrivo-window-bench >/dev/null 2>&1; then \
	  ./$(BUILD)/bench/scrivo-window-bench; \
	else echo "(no window figures: the window program or Xlib is not built here)"; fi
	@$(MAKE) --no-print-directory bench-web

# The web page's figures: its size compressed, load to first frame and time
# per key in headless chromium.
bench-web: web
	@tools/install-deps test
	@echo "== web page: $$(wc -c < $(WEB_BUILD)/page/scrivo-printers.js) bytes of script, $$(gzip -9c $(WEB_BUILD)/page/scrivo-printers.js | wc -c) compressed (gzip -9); index.html $$(gzip -9c $(WEB_BUILD)/page/index.html | wc -c) compressed"
	@tests/62-web-e2e/run $(WEB_BUILD) page_bench.mjs

# Runs each fuzz target for FUZZ_SECONDS (or FUZZ_RUNS inputs), starting from
# its kept inputs; new inputs go to $(FUZZ_BUILD)/corpus/<target>, faults to
# $(FUZZ_BUILD)/faults/.
fuzz:
	CXX=clang++ $(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVO_FUZZ=ON -DBUILD_TESTING=OFF)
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

# Lays out every C++ file as .clang-format says (Debian's clang-format 14),
# or lists the files that differ.
format:
	tools/check-format --apply

format-check:
	tools/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
