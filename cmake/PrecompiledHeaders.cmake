# Precompiled headers: the standard library, json, logging and maths headers that nearly every
# source file pulls in. They only save compile time (a CI machine has two cores); sources still
# include what they use, so a build with COCOA_PCH=OFF must stay green.
option(COCOA_PCH "Precompile the common heavy headers" ON)

set(COCOA_PCH_COMMON
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
  <vector> <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# cocoa_precompile(target [EXTRA headers...]): gives `target` its own precompiled header of the
# common list plus the extra headers (test and benchmark frameworks).
function(cocoa_precompile target)
  if(COCOA_PCH)
    target_precompile_headers(${target} PRIVATE ${COCOA_PCH_COMMON} ${ARGN})
  endif()
endfunction()
