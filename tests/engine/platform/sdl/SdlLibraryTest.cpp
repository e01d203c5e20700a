/*
 * Loads SDL at run time through a table of function pointers, once successfully and twice with a
 * library that cannot serve, checking the message each time.
 */
#include "engine/platform/sdl/SdlLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SdlLibraryTest, TheSystemsSdlLoadsWithEveryFunction) {
    std::string problem;
    const auto sdl = SdlLibrary::Load(SdlLibrary::DefaultNames(), &problem);
    ASSERT_NE(sdl, nullptr) << problem;
// Expanded once per entry of the function list, so a function added there is checked here too, and
// #name prints which one is null.
#define COCOA_SDL_EXPECT(name) EXPECT_NE(sdl->name, nullptr) << #name;
    COCOA_SDL_FUNCTIONS(COCOA_SDL_EXPECT)
#undef COCOA_SDL_EXPECT
}

TEST(SdlLibraryTest, AMissingLibraryOrOneWithoutSdlSaysWhich) {
    const struct {
        const char* library;
        const char* said;
    } cases[] = {
        {"libcocoa-not-here.so.9", "cannot load SDL2: "},
        {"libm.so.6", "SDL2 (libm.so.6) has no function SDL_CreateWindow"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(SdlLibrary::Load({c.library}, &problem), nullptr);
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace engine
