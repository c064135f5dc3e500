// The browser build compiles stb's image reader and writer here (Debian's library holds them on the
// desktop).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
