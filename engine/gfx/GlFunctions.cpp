#include "engine/gfx/GlFunctions.h"

#include <string>

namespace engine {

bool GlFunctions::Load(void* (*getProc)(const char* name), const char** missing) {
    bool ok = true;
    // Function pointers and void* share a representation on every platform SDL supports.
#define CL_GL_LOAD(ret, fn, args)                          \
    fn = reinterpret_cast<ret(*) args>(getProc("gl" #fn)); \
    if (!fn && ok) {                                       \
        ok = false;                                        \
        if (missing) *missing = "gl" #fn;                  \
    }
    CL_GL_FUNCTIONS(CL_GL_LOAD)
#undef CL_GL_LOAD
    return ok;
}

}  // namespace engine
