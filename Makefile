# Set-up for a fresh Debian 12 machine: `make run` and `make test` install what
# is missing, configure and build incrementally.
BUILD ?= build
JOBS  ?= 2
PKGS  := cmake make g++ pkg-config qt6-base-dev qt6-multimedia-dev libsndfile1-dev \
         libgtest-dev libbenchmark-dev fonts-dejavu-core python3

.PHONY: deps configure build run test bench clean soak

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

clean:
	rm -rf $(BUILD)
