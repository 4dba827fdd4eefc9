/* The one translation unit that compiles the stb_truetype rasteriser. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
