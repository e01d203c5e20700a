# Two commands for a newcomer: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs (side by side); 0 runs them until stopped.
FUZZ_SECONDS ?= 60

.PHONY: deps configure build build-game run test bench fuzz clean format format-check web test-web serve-web bench-web market-shots market-two-hours idle-half-hour journey economy-report shots layout-pending soundscape music-check models figures

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone (what `make run` needs): the tests and benchmarks are built by `make test`/`make bench`.
build-game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target cocoaloop

run: build-game
	@scripts/run-game $(BUILD)/cocoaloop $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every benchmark program in turn; fails if any of them fails.
bench: build
	@status=0; for b in $(BUILD)/bench/*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || status=1; fi; \
	done; exit $$status

# The browser build (build-web/): see README "Playing in a browser".
WEB_BUILD ?= build-web
export NODE_PATH ?= /usr/share/nodejs
WEB_CONFIGURE = libs=$$(JOBS=$(JOBS) scripts/build-web-libs $(1) | tail -1) && \
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) -DCOCOA_WEB_LIBS=$$libs >/dev/null

web:
	@scripts/install-web-deps
	@$(call WEB_CONFIGURE,)
	@cmake --build $(WEB_BUILD) -j $(JOBS)

test-web:
	@scripts/install-web-deps --test
	@$(call WEB_CONFIGURE,)
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@node web/test/web-tests.js $(WEB_BUILD)

serve-web: web
	@node web/tools/serve.js $(WEB_BUILD)

bench-web:
	@scripts/install-web-deps
	@$(call WEB_CONFIGURE,--with-benchmark)
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target game_bench
	@node --no-experimental-fetch $(WEB_BUILD)/bench/game_bench.js $(ARGS)

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOCOA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The bot plays a fresh save headless until the second world is bought and entered; the run's
# log must hold no warning or error. Writes $(JOURNEY)/report.png and prints each milestone.
JOURNEY ?= $(BUILD)/journey
journey: build
	@scripts/install-report-deps
	@scripts/journey $(BUILD)/cocoaloop $(JOURNEY)

# The economy report of any trace: make economy-report TRACE=run.jsonl REPORT=run.png
TRACE ?= $(JOURNEY)/trace.jsonl
REPORT ?= $(JOURNEY)/report.png
economy-report:
	@scripts/install-report-deps
	@tools/economy-report $(TRACE) $(REPORT)

# Pictures of a busy market in both worlds at both phone sizes, into $(SHOTS).
SHOTS ?= /tmp/cocoa-market-shots
market-shots: build
	@mkdir -p $(SHOTS) && cd $(BUILD) && COCOA_SHOTS=$(SHOTS) SDL_VIDEODRIVER=offscreen tests/game_tests --gtest_filter='BusyMarketRunTest.*Photographed*'
	@ls $(SHOTS)

# The look-book: every scene of tests/data/shots/scenes.json played from its seeded save and
# script, photographed at its desktop sizes into SHOTS (default build/shots, with each run's
# interface and scene dumps), then the browser's scenes at phone size (SHOTS_WEB=0 leaves those
# out). The layout rules over the same scenes run in `make test`; `make layout-pending` fails on
# the rules the scene list still marks as pending too.
shots: SHOTS = $(BUILD)/shots
SHOTS_WEB ?= 1
shots: build
	@mkdir -p $(SHOTS) && cd $(BUILD) && COCOA_SHOTS=$(abspath $(SHOTS)) tests/game_tests --gtest_filter='LookBookTest.*'
	@if [ "$(SHOTS_WEB)" != 0 ]; then \
		scripts/install-web-deps --test && $(call WEB_CONFIGURE,) && cmake --build $(WEB_BUILD) -j $(JOBS) && \
		node web/test/shots.js $(WEB_BUILD) $(abspath $(SHOTS)); fi
	@ls $(SHOTS)/*.png | wc -l | xargs echo "shots: pictures in $(SHOTS):"

layout-pending: build
	@cd $(BUILD) && COCOA_LAYOUT_PENDING=1 tests/game_tests --gtest_filter='Scenes/LookBookLayoutTest.*'

# Two hours of game time of a grown market (long; not part of `make test`).
market-two-hours: build
	@cd $(BUILD) && COCOA_LONG_RUNS=1 tests/game_tests --gtest_filter='MarketTwoHourRunTest.*'

# Half an hour of game time of the whole business at its peak with no input: the gold per game
# minute, the sleepers and the log's warnings, in process and in the real program (long).
# SEED picks the game's random numbers (default 1).
SEED ?= 1
idle-half-hour: build
	@cd $(BUILD) && COCOA_LONG_RUNS=1 COCOA_IDLE_SEED=$(SEED) tests/game_tests --gtest_filter='IdleHalfHour*'

# The figures the size and speed budgets hold this build to, in one table (several minutes; not
# part of `make test`): web download, the browser's frame time in the grown market, draw calls and
# triangles of the peak business view at 1080x1920, the software renderer's drawn frames, the
# offscreen start. FIGURES_JSON=FILE keeps them; BEFORE=FILE prints another build's beside them.
figures: build web
	@scripts/install-web-deps --test
	@scripts/figures --build $(BUILD) --web-build $(WEB_BUILD) $(if $(FIGURES_JSON),--json $(FIGURES_JSON)) \
		$(if $(BEFORE),--before $(BEFORE))

# Writes every model under assets/Models from the Blender scripts in tools/models (one per
# family; modelkit.py is what they share). The .glb files are committed: only this needs Blender.
models:
	@scripts/install-blender
	@mkdir -p $(BUILD)
	@set -e; for s in $$(ls tools/models/*.py | grep -v modelkit.py); do \
	  blender -b --factory-startup --python-exit-code 1 -P $$s > $(BUILD)/models.log 2>&1 \
	    || { tail -30 $(BUILD)/models.log; echo "models: $$s failed"; exit 1; }; \
	  grep '^wrote' $(BUILD)/models.log || true; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the places, if any C++ file is not as `make format` would write it.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	@rm -rf $(BUILD) $(WEB_BUILD)

# Sound measured from recordings, into $(SOUND). `soundscape` records a scripted walk from the
# garden through the factory to the market, with the music off (walk.wav) and on
# (walk-music.wav), and reports each area's stretch (channels, bands, footsteps), the effects
# placed to a side and the largest sample, with spectrograms. `music-check` renders ten minutes
# of each world's theme alone and fails if either repeats within two minutes.
SOUND ?= $(BUILD)/sound
soundscape: build
	@scripts/install-report-deps
	@mkdir -p $(SOUND) && rm -f $(SOUND)/walk*.db*
	@sed '/Music\/toggle/d' tests/data/scripts/soundscape_walk.txt > $(SOUND)/walk-music.txt
	@SDL_VIDEODRIVER=offscreen $(BUILD)/cocoaloop --headless --script tests/data/scripts/soundscape_walk.txt \
		--audio-out $(SOUND)/walk.wav --save $(SOUND)/walk.db
	@SDL_VIDEODRIVER=offscreen $(BUILD)/cocoaloop --headless --script $(SOUND)/walk-music.txt \
		--audio-out $(SOUND)/walk-music.wav --save $(SOUND)/walk-music.db
	@tools/audio-report walk $(SOUND)/walk.wav $(SOUND)/walk.png
	@tools/audio-report walk $(SOUND)/walk-music.wav $(SOUND)/walk-music.png

music-check: build
	@scripts/install-report-deps
	@mkdir -p $(SOUND)
	@$(BUILD)/bench/music_bench --write $(SOUND) 600
	@tools/audio-report music $(SOUND)/music.png $(SOUND)/music-world0.wav $(SOUND)/music-world1.wav
