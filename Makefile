# The front door. The build itself is CMake's; see CMakePresets.json.

JOBS ?= $(shell nproc)

build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) -j $(JOBS) --target $(2)

.PHONY: all packages test test-release test-asan test-tsan bench format clean

all:
	@$(call build,release,corvane)

packages:
	@tools/install-packages

test: test-release test-asan

test-release test-asan test-tsan: test-%: packages
	@$(call build,$*,all)
	@ctest --preset $* -j $(JOBS)

bench: packages
	@$(call build,release,corvane_bench)
	@build/release/corvane_bench

format:
	@git ls-files -co --exclude-standard '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
