# Unity builds for CI (COCOA_UNITY=ON): sources are compiled in batches of eight, which about
# halves a clean build on a two-core machine. Everyday builds stay per file (faster incremental work).
# A source whose file-local names (anonymous namespace, static functions) clash with another
# source of the same target is compiled on its own: list it below, or give its names a file prefix.
option(COCOA_UNITY "Compile sources in unity batches (used by CI)" OFF)
if(COCOA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

set(COCOA_UNITY_ALONE
  app/ScriptRunner.cpp
  bench/game_bench/FactoryBench.cpp
  bench/game_bench/MarketBench.cpp
  bench/game_bench/WorldSwitchBench.cpp
  engine/anim/AnimatorController.cpp
  engine/core/Tween.cpp
  factory/DisplayControl.cpp
  factory/Factory0Control.cpp
  factory/FactoryControl.cpp
  factory/FactoryLockTriggerNormal.cpp
  factory/FactoryMgr.cpp
  factory/MoldControl.cpp
  factory/ProcessControl.cpp
  factory/RoasterTrigger.cpp
  garden/cocoaControl.cpp
  market/CustomerControl.cpp
  market/DisplayGoodsControl.cpp
  tests/app/CocoaloopBinaryTest.cpp
  tests/app/ReplayTest.cpp
  tests/app/ScenarioTest.cpp
  tests/engine/audio/SynthTest.cpp
  tests/engine/audio/VoicePlannerTest.cpp
  tests/engine/core/SceneLoopTest.cpp
  tests/factory/FactoryMgrTest.cpp
  tests/garden/EmployFarmerControlTest.cpp
)

# Called once every target is defined (the property is per source file, in every directory).
# Only directories this build added are named (the web build has no tests/ or bench/).
function(cocoa_unity_alone)
  get_property(subdirectories DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(source ${COCOA_UNITY_ALONE})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source}
      DIRECTORY ${CMAKE_SOURCE_DIR} ${subdirectories}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
