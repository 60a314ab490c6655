# The front door. The build itself is CMake's; see CMakePresets.json.

JOBS ?= $(shell nproc)

build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) -j $(JOBS) --target $(2)

.PHONY: all packages run test test-release test-asan test-tsan bench fuzz format clean

all:
	@$(call build,release,corvane)

packages:
	@tools/install-packages

run: packages
	@$(call build,release,corvane)
	@build/release/corvane --package sample

test: test-release test-asan

test-release test-asan test-tsan: test-%: packages
	@$(call build,$*,all)
	@ctest --preset $* -j $(JOBS)

fuzz: packages
	@cmake --preset fuzz --log-level=WARNING >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	@tools/fuzz

bench: packages
	@$(call build,release,corvane_bench)
	@build/release/corvane_bench

format:
	@git ls-files -co --exclude-standard '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
