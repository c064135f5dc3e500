// The one translation unit that holds tinygltf's implementation. Images decode through stb_image,
// whose implementation Debian's libstb already provides; the game never writes glTF files (the
// module's build turns image writing and external images off for every file that includes tinygltf).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
