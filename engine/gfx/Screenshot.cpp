/*
 * Reads the game picture back from the framebuffer and stores it as a PNG. Capture produces a
 * top-down, opaque RGBA picture, WritePng encodes that in memory before touching the target file,
 * and Save chains the two. An empty viewport gives a picture without pixels, which WritePng then
 * refuses. NextPath works on its own and only proposes a file name.
 */
#include "engine/gfx/Screenshot.h"

#include <stb/stb_image_write.h>
#include "engine/platform/DriverAllocations.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace engine {

std::array<uint8_t, 4> Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened to size_t before multiplying so large pictures do not overflow int. In a picture 100
    // wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Picture Screenshot::Capture(const GlFunctions& gl, const Viewport& viewport, int drawableHeight) {
    const DriverAllocations driverScope;
    Picture img;
    img.width = std::max(viewport.size.x, 0);
    img.height = std::max(viewport.size.y, 0);
    if (img.width == 0 || img.height == 0) return img;
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(img.height));
    // Rows are packed without padding, matching the row size used for the buffer and the flip
    // below.
    gl.PixelStorei(gl::PackAlignment, 1);
    // The viewport origin counts from the top, GL from the bottom. With a drawable 800 high,
    // origin y 50 and height 600, reading starts at 800 - 50 - 600 = 150.
    gl.ReadPixels(viewport.origin.x, drawableHeight - viewport.origin.y - img.height, img.width, img.height,
                  gl::Rgba, gl::UnsignedByte, bottomUp.data());
    // GL rows run bottom to top; pictures top to bottom.
    img.rgba.resize(bottomUp.size());
    // With a height of 3, output row 0 takes GL row 2, and output row 2 takes GL row 0.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>(row * static_cast<size_t>(img.height - 1 - y)), row,
                    img.rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    // The picture is opaque whatever alpha the blending left in the framebuffer.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Screenshot::WritePng(const Picture& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Errorf("screenshot: nothing to write to {}", path);
        return false;
    }
    // The error code overload keeps a folder failure from throwing; ec is not examined, so the
    // outcome rests on the file write below.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The lightest deflate and no per-row filter search: a game picture of flat colours is
    // written three times quicker than with stb's defaults, and comes out no larger.
    stbi_write_png_compression_level = 1;
    // Both settings are stb globals and stay in force for later PNG writes in the process.
    stbi_write_force_png_filter = 0;
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the context pointer. It appends because the data may come in several pieces.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        Log::Errorf("screenshot: cannot encode {}", path);
        return false;
    }
    // Encoded first and written through a temporary file: a full disk leaves no empty or half
    // PNG behind, and no "wrote".
    if (const std::string problem = FileBytes::Write(path, png); !problem.empty()) {
        Log::Errorf("screenshot: {}", problem);
        return false;
    }
    Log::Infof("screenshot: wrote {} ({}x{})", path, image.width, image.height);
    return true;
}

bool Screenshot::Save(const GlFunctions& gl, const Viewport& viewport, int drawableHeight,
                      const std::string& path) {
    return WritePng(Capture(gl, viewport, drawableHeight), path);
}

std::string Screenshot::NextPath(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir(folder.empty() ? "." : folder);
    std::filesystem::path candidate = dir / (std::string("screenshot-") + stamp + ".png");
    // The stamp resolves to one second, so a second picture within it gets "-2", a third "-3". The
    // file is not created here: calls made before the earlier picture is written return the same
    // name.
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = dir / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    return candidate.string();
}

}  // namespace engine
