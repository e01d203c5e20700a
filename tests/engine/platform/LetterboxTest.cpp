#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FitCase {
    glm::ivec2 drawable;
    glm::ivec2 origin;
    glm::ivec2 size;
};

TEST(LetterboxTest, PictureKeepsNineBySixteenCentredInAnyWindow) {
    const FitCase cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},        // the reference window: no bars
        {{1080, 1920}, {0, 0}, {1080, 1920}},    // same shape, larger
        {{1920, 1080}, {656, 0}, {608, 1080}},   // landscape: bars left and right
        {{400, 400}, {87, 0}, {225, 400}},       // square
        {{1000, 3000}, {0, 611}, {1000, 1778}},  // very tall: bars top and bottom
        {{0, 0}, {0, 0}, {1, 1}},                // minimised
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawable.x << "x" << c.drawable.y);
        const Viewport v = Letterbox::Fit(c.drawable);
        EXPECT_EQ(v.origin, c.origin);
        EXPECT_EQ(v.size, c.size);
    }
}

struct MapCase {
    glm::ivec2 window;    ///< points
    glm::ivec2 drawable;  ///< pixels
    glm::vec2 point;      ///< window points
    glm::vec2 expected;   ///< picture pixels
};

TEST(LetterboxTest, WindowPointsMapToPicturePixels) {
    const MapCase cases[] = {
        {{540, 960}, {540, 960}, {270, 480}, {270, 480}},
        {{1920, 1080}, {1920, 1080}, {656, 0}, {0, 0}},         // picture's top-left corner
        {{1920, 1080}, {1920, 1080}, {100, 500}, {-556, 500}},  // on the left bar: outside
        {{1000, 3000}, {1000, 3000}, {500, 611 + 889}, {500, 889}},
        {{960, 540}, {1920, 1080}, {480, 270}, {960 - 656, 540}},  // high-DPI: two pixels a point
    };
    for (const MapCase& c : cases) {
        const Viewport v = Letterbox::Fit(c.drawable);
        const glm::vec2 p = Letterbox::WindowToViewport(c.point, c.window, c.drawable, v);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
