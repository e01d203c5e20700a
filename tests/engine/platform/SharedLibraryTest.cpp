/*
 * Opens real shared libraries by a list of candidate names and looks up functions in them, then
 * checks that a failed open returns null and explains itself. It relies on the system's math
 * library being present as libm.so.6.
 */
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;

TEST(SharedLibraryTest, TheFirstNameThatLoadsIsOpenedAndItsFunctionsFound) {
    std::string problem;
    const auto library = SharedLibrary::Open({"libcocoa-not-here.so.9", "libm.so.6"}, &problem);
    ASSERT_NE(library, nullptr) << problem;
    EXPECT_EQ(library->Name(), "libm.so.6");
    // The pointer's type gives the signature the symbol is called with, so it must match the real
    // cos.
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library->Find("cos", cosine));
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library->Symbol("cocoa_no_such_function"), nullptr);
}

TEST(SharedLibraryTest, MissingOrDamagedLibrariesAreEachNamedInTheProblem) {
    TempFolder folder;
    const std::string damaged = (folder / "libdamaged.so").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Open reads the file.
    std::ofstream(damaged) << "not a library";
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> named;
    } cases[] = {
        {{"libcocoa-not-here.so.9"}, {"libcocoa-not-here.so.9"}},
        {{damaged, "libcocoa-not-here.so.9"}, {damaged, "libcocoa-not-here.so.9"}},
        {{}, {"no library name"}},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(SharedLibrary::Open(c.names, &problem), nullptr);
        for (const std::string& name : c.named) EXPECT_NE(problem.find(name), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace engine
