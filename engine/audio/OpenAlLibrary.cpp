/*
 * Fills a table of OpenAL function pointers, from a shared library on the desktop and from
 * directly linked functions in the browser. Get hands out the process's instance through
 * ProcessLibrary, and Load builds one from a list of file names.
 */
#include "engine/audio/OpenAlLibrary.h"

namespace engine {

std::vector<std::string> OpenAlLibrary::DefaultNames() {
    return {"libopenal.so.1", "libopenal.so"};
}

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Load(const std::vector<std::string>& names,
                                                   std::string* problem) {
    auto al = std::make_unique<OpenAlLibrary>();
#ifdef __EMSCRIPTEN__
    (void)names;
    (void)problem;
#define COCOA_OPENAL_LINKED(name) al->name = &::name;
    COCOA_OPENAL_FUNCTIONS(COCOA_OPENAL_LINKED)
#undef COCOA_OPENAL_LINKED
#else
    std::string why;
    al->library_ = SharedLibrary::Open(names, &why);
    if (!al->library_) {
        if (problem) *problem = "cannot load the audio library: " + why;
        return nullptr;
    }
// Expands once per listed function: the name serves as the symbol to find and as the field to
// fill. One missing function fails the whole load, so callers need not test single pointers.
#define COCOA_OPENAL_FIND(name)                                                                            \
    if (!al->library_->Find(#name, al->name)) {                                                            \
        if (problem) *problem = "the audio library (" + al->library_->Name() + ") has no function " #name; \
        return nullptr;                                                                                    \
    }
    COCOA_OPENAL_FUNCTIONS(COCOA_OPENAL_FIND)
#undef COCOA_OPENAL_FIND
#endif
    return al;
}

const OpenAlLibrary* OpenAlLibrary::Get(std::string* problem) {
    return ProcessLibrary<OpenAlLibrary>(problem);
}

}  // namespace engine
