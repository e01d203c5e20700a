// tinygltf's reader for the model fuzz target, compiled here with the sanitizers (the game
// links the system's built library). Models carry their own buffers and no pictures.
#include <fstream>
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
