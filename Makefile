# Set-up for a fresh Debian 12 machine: `make run` and `make test` install what
# is missing, configure and build incrementally.
BUILD ?= build
JOBS  ?= 2
PKGS  := cmake make g++ pkg-config qt6-base-dev qt6-multimedia-dev libsndfile1-dev \
         libgtest-dev libbenchmark-dev fonts-dejavu-core python3

.PHONY: deps configure build run test bench clean soak asan fuzz

deps:
	@missing=""; \
	for p in $(PKGS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/cribbage

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# `make install [PREFIX=/usr/local] [DESTDIR=stage]`: the programs, desktop entry,
# metainfo, icons and manual pages; the install test runs the validators below.
PREFIX ?= /usr/local
PKGS += desktop-file-utils appstream groff-base
.PHONY: install
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Ten minutes of nine scripted tables against one host (the suite runs one minute of it).
soak: configure
	cmake --build $(BUILD) -j$(JOBS) --target cribbage-host
	python3 tests/e2e/soak.py --host-bin $(BUILD)/cribbage-host --duration 570 --min-games 100

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (gcc), in its
# own build dir. Every report (also from the programs the Python tests start) is
# written to $(ASAN_BUILD)/sanitizer-logs and fails the target; LSan skips only the
# system libraries' leaks listed in tests/sanitizers/lsan.supp.
ASAN_BUILD ?= build-asan
ASAN_CMAKE_ARGS ?=
# The soak's bound on the host's memory cannot hold under ASan, whose quarantine keeps
# freed memory (up to 256 MB) by design; its abuse client and the referee still run here.
ASAN_SKIP ?= ^e2e_soak$$
SAN_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SAN_LOGS  := $(CURDIR)/$(ASAN_BUILD)/sanitizer-logs
SAN_ENV   := QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:log_path=$(SAN_LOGS)/asan \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SAN_LOGS)/ubsan \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# gcc's maybe-uninitialized warning is unreliable on sanitizer-instrumented code (it
# flags Qt's own moves); the normal build keeps it.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS) -Wno-maybe-uninitialized" $(ASAN_CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	rm -rf $(SAN_LOGS) && mkdir -p $(SAN_LOGS)
	cd $(ASAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j$(JOBS) -E '$(ASAN_SKIP)'
	@if [ -n "$$(ls -A $(SAN_LOGS))" ]; then \
	  for f in $(SAN_LOGS)/*; do echo "== $$f"; cat "$$f"; done; \
	  echo "Sanitizer reports above"; exit 1; \
	fi

# The libFuzzer targets (clang, in their own build dir), each run for FUZZ_SECONDS from
# the committed seeds under tests/fuzz/<target>/; what they learn stays in
# $(FUZZ_BUILD)/corpus. A crash leaves its input in $(FUZZ_BUILD)/ and fails the target.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := host client colourtext settings
FUZZ_PKGS    := clang libclang-rt-14-dev
FUZZ_CMAKE_ARGS ?=

fuzz: deps
	@$(MAKE) --no-print-directory deps PKGS="$(FUZZ_PKGS)"
	[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DCRIBBAGE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FUZZ_CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target codec_fuzz $(FUZZ_TARGETS:%=%_fuzz)
	mkdir -p $(FUZZ_BUILD)/corpus/codec
	$(FUZZ_BUILD)/tests/tally/codec_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -artifact_prefix=$(FUZZ_BUILD)/codec- $(FUZZ_BUILD)/corpus/codec
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $${t}_fuzz for $(FUZZ_SECONDS) s"; \
	  dict=""; [ -f tests/fuzz/$$t.dict ] && dict="-dict=tests/fuzz/$$t.dict"; \
	  $(FUZZ_BUILD)/tests/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=60 \
	    $$dict -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/$$t; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
