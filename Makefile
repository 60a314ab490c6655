# The front door. The build itself is CMake's; see CMakePresets.json.

JOBS ?= $(shell nproc)

build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) -j $(JOBS) --target $(2)

.PHONY: all docs packages run test test-release test-asan test-tsan bench fuzz format clean

all:
	@$(call build,release,corvane)

packages:
	@tools/install-packages

# The sample game: in a window when there is a display, else headless for ten seconds with a screenshot.
run: packages
	@$(call build,release,sample)
	@if [ -n "$$DISPLAY" ]; then build/release/corvane --package build/release/sample/package; else \
		build/release/corvane --package build/release/sample/package --headless --frames 600 \
			--screenshot build/release/sample.png && echo "screenshot: build/release/sample.png"; fi

test: test-release test-asan

test-release test-asan test-tsan: test-%: packages
	@$(call build,$*,all)
	@ctest --preset $* -j $(JOBS)

fuzz: packages
	@cmake --preset fuzz --log-level=WARNING >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	@$(call build,asan,corvane_walk)
	@tools/fuzz

docs: packages
	@$(call build,release,corvane_api_doc)
	@build/release/corvane_api_doc > docs/api.md

bench: packages
	@$(call build,release,corvane_bench)
	@build/release/corvane_bench

format:
	@git ls-files -co --exclude-standard '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
