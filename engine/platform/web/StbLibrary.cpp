// Debian's libstb exists only for the desktop, where the engine links it; the web build
// compiles the two implementations the engine uses (font baking, PNG screenshots) here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
