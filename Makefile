# QuillVane: `make run` starts the program, `make test` runs every test headless.
OUT      ?= out
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

# Debian packages the build, the tests, the benchmarks, the mobile check and the screenshots need
# (dbus-daemon: the lock-event tests run private buses of their own).
PACKAGES := build-essential cmake ninja-build pkg-config clang-format \
            qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev \
            libssl-dev libargon2-dev nlohmann-json3-dev libbenchmark-dev \
            fonts-dejavu-core fonts-noto-color-emoji strace xvfb xauth xdotool openbox imagemagick openssl \
            dbus-daemon

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench format format-check screenshots clean test-asan fuzz package-check install install-check \
        mobile-check mobile-screenshots deb deb-check sync-check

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
	@sh bench/summarize.sh $(OUT)/bench
	@echo; echo "Idle main window under Xvfb (xcb platform, openbox):"; sh bench/idle_under_x.sh $(OUT)/bench

# Pictures of every window and control for docs/screenshots, rendered offscreen.
screenshots: build
	@for t in $(OUT)/tools/shot_*; do \
	  [ -f "$$t" ] && [ -x "$$t" ] || continue; \
	  QT_QPA_PLATFORM=offscreen:configfile=tests/support/offscreen_screen.json "$$t" docs/screenshots || exit 1; \
	done

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(OUT)-asan -DQUILLVANE_SANITIZE=ON
	cmake --build $(OUT)-asan -j $(JOBS)
	cd $(OUT)-asan && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# libFuzzer on the sealed-file, JSON and import readers, the foreign export readers and every store file, FUZZ_SECONDS each. A crash is written to
# $(OUT)-fuzz/crashes/<target>/; copy it into tests/data/fuzz/<target>/ to keep it as a test.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := json_reader sealed_reader import_reader foreign_import store_files
# The reader's run also mutates inputs of a megabyte and more (its corpus gets a 1.1 MB store).
FUZZ_LARGE_TARGET := json_reader
FUZZ_LARGE_BYTES := 1200000
fuzz: PACKAGES += clang libclang-rt-14-dev
fuzz: deps
	cmake -S . -B $(OUT)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUILLVANE_FUZZ=ON -DQUILLVANE_BUILD_TESTS=OFF
	cmake --build $(OUT)-fuzz -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(OUT)-fuzz/corpus/$$t $(OUT)-fuzz/crashes/$$t; \
	  [ $$t != $(FUZZ_LARGE_TARGET) ] || sh fuzz/make_large_seed.sh $(OUT)-fuzz/corpus/$$t/seed_large_vault.json; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  len=; [ $$t = $(FUZZ_LARGE_TARGET) ] && len=-max_len=$(FUZZ_LARGE_BYTES); \
	  ./$(OUT)-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$len \
	    -artifact_prefix=$(OUT)-fuzz/crashes/$$t/ $(OUT)-fuzz/corpus/$$t tests/data/fuzz/$$t 2>&1 \
	    | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Test unit written' ; \
	  n=$$(ls $(OUT)-fuzz/crashes/$$t | wc -l); echo "   crashes found: $$n"; \
	done

# A real `QuillVane --build` of this tree (not part of `make test`): it must leave the installer
# script and a program folder whose program stays up for a second under the offscreen platform.
package-check: configure
	cmake --build $(OUT) --target QuillVane -j $(JOBS)
	@start=$$(date +%s); \
	env -u MAKEFLAGS -u MAKELEVEL CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) ./$(OUT)/QuillVane --build || exit 1; \
	test -f dist/QuillVane_Setup.iss || { echo "package-check: no dist/QuillVane_Setup.iss"; exit 1; }; \
	for f in ui/styles.qss ui/styles_blood.qss quillvane.ico; do \
	  [ ! -f "$$f" ] || [ -f "dist/QuillVane/$$f" ] || { echo "package-check: dist/QuillVane/$$f missing"; exit 1; }; \
	done; \
	home=$$(mktemp -d); \
	HOME="$$home" QT_QPA_PLATFORM=offscreen timeout 1 dist/QuillVane/QuillVane; status=$$?; \
	rm -rf "$$home"; \
	[ $$status -eq 124 ] || { echo "package-check: the packaged program ended at once (status $$status)"; exit 1; }; \
	echo "package-check: passed in $$(( $$(date +%s) - start )) s"

# Two computers of one vault on a pair of real Syncthing instances of its own, linked over
# 127.0.0.1 only (discovery, relays, NAT traversal, reporting and upgrades off): changes on both
# sides while apart, then together again, and both must converge with no conflict copy left.
sync-check: PACKAGES += syncthing python3
sync-check: configure
	cmake --build $(OUT) --target sync_peer -j $(JOBS)
	python3 tools/sync_check/sync_check.py $(OUT)/tools/sync_check/sync_peer

# `QuillVane --apk` with the system package installer and the Android build faked on PATH, then the
# assembled mobile/ project built with this machine's Qt (its host preset) and the mobile
# program's smoke test run offscreen.
mobile-check: configure
	cmake --build $(OUT) --target QuillVane -j $(JOBS)
	@env -u MAKEFLAGS -u MAKELEVEL CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) sh mobile/tests/mobile_check.sh $(OUT)/QuillVane

# The mobile program's main screens at a phone's size, into docs/screenshots/mobile_*.png.
mobile-screenshots: mobile-check
	QT_QPA_PLATFORM=offscreen mobile/build/host/tests/mobile_shots docs/screenshots

# Installs a release build that finds its style sheets and icon under PREFIX/share/quillvane, with a
# desktop entry and icon so it shows in the application menu on Linux.
PREFIX ?= /usr/local
install: deps
	cmake -S . -B $(OUT)-install -DCMAKE_BUILD_TYPE=Release -DQUILLVANE_PACKAGED=ON \
	  -DQUILLVANE_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(OUT)-install -j $(JOBS)
	cmake --install $(OUT)-install

# Installs into a temporary prefix and checks that the installed program starts and reads its
# style sheet from there.
install-check:
	@prefix=$$(mktemp -d); home=$$(mktemp -d); \
	$(MAKE) --no-print-directory install PREFIX="$$prefix" >/dev/null || exit 1; \
	HOME="$$home" QT_QPA_PLATFORM=offscreen timeout 2 strace -f -qq -e trace=openat -o "$$home/trace" \
	  "$$prefix/bin/QuillVane"; status=$$?; \
	grep -q "$$prefix/share/quillvane/ui/styles.qss" "$$home/trace" \
	  || { echo "install-check: the installed program did not read its style sheet"; exit 1; }; \
	[ $$status -eq 124 ] || { echo "install-check: the installed program ended at once (status $$status)"; exit 1; }; \
	test -f "$$prefix/share/applications/io.github.quillvane.QuillVane.desktop" || { echo "install-check: no desktop entry"; exit 1; }; \
	rm -rf "$$prefix" "$$home"; echo "install-check: passed"

# The Debian package out/quillvane_VERSION_ARCH.deb: a release build under /usr with Debian's
# compiler and linker flags (all of its hardening), its Depends found by dpkg-shlibdeps.
DEB_BUILD := $(OUT)-deb
deb: PACKAGES += dpkg-dev file
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb: deps
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUILLVANE_PACKAGED=ON \
	  -DQUILLVANE_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	mkdir -p $(OUT) && cp $(DEB_BUILD)/quillvane_*.deb $(OUT)/

# Installs the package on this machine, checks the programs, the desktop entry, the metainfo,
# the manual pages and the icons, runs lintian, and removes it again (root, or through sudo).
deb-check: PACKAGES += lintian appstream desktop-file-utils mandoc librsvg2-bin
deb-check: deb
	$(SUDO) sh linux/deb_check.sh $(OUT)

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on a source file that `make format` would change (CI runs it).
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(OUT)
