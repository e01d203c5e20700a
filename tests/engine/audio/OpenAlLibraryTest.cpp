/*
 * Loads the OpenAL library at run time and checks both a full load and the messages of two failed
 * ones.
 */
#include "engine/audio/OpenAlLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OpenAlLibraryTest, TheSystemsOpenAlLoadsWithEveryFunction) {
    std::string problem;
    const auto al = OpenAlLibrary::Load(OpenAlLibrary::DefaultNames(), &problem);
    ASSERT_NE(al, nullptr) << problem;
// Expanded once per name in the function list; #name puts the missing function's name into the
// failure message.
#define COCOA_OPENAL_EXPECT(name) EXPECT_NE(al->name, nullptr) << #name;
    COCOA_OPENAL_FUNCTIONS(COCOA_OPENAL_EXPECT)
#undef COCOA_OPENAL_EXPECT
}

TEST(OpenAlLibraryTest, AMissingLibraryOrOneWithoutOpenAlSaysWhich) {
    const struct {
        const char* library;
        const char* said;
    } cases[] = {
        {"libcocoa-not-here.so.9", "cannot load the audio library: "},
        {"libm.so.6", "the audio library (libm.so.6) has no function alBufferData"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(OpenAlLibrary::Load({c.library}, &problem), nullptr);
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace engine
