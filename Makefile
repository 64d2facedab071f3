# QuillVane: `make run` starts the program, `make test` runs every test headless.
OUT      ?= out
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

# Debian packages the build, the tests, the benchmarks and the screenshots need.
PACKAGES := build-essential cmake pkg-config clang-format \
            qt6-base-dev qt6-base-dev-tools libgl-dev \
            libssl-dev libargon2-dev nlohmann-json3-dev libbenchmark-dev \
            fonts-dejavu-core xvfb xauth imagemagick openssl

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench format screenshots clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

$(OUT)/CMakeCache.txt: | deps
	cmake -S . -B $(OUT) $(CMAKE_FLAGS)

configure: deps $(OUT)/CMakeCache.txt

build: configure
	cmake --build $(OUT) -j $(JOBS)

run: build
	./$(OUT)/QuillVane

test: build
	cd $(OUT) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(OUT)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

# Pictures of every window and control for docs/screenshots, rendered offscreen.
screenshots: build
	@for t in $(OUT)/tools/shot_*; do [ -x "$$t" ] && QT_QPA_PLATFORM=offscreen "$$t" docs/screenshots || exit 1; done

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(OUT)
