// A code that a step uncovers cannot be read before that step: in the area where the code is drawn
// once the step is done, the pictures shown before it have no contrast that a digit could make,
// while the pictures shown after it have. The mirror's glass hides its code until the hammer breaks
// it; the meter's window stays dark until the blue key has turned.
#include "assets/asset_names.h"

#include <gtest/gtest.h>
#include <puzzle_data.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kPackDir = QUORVANE_ASSET_DIR;

// Luminance (0 to 1) of pictures of one size laid over each other in order, on black.
struct Gray {
    int width = 0, height = 0;
    std::vector<double> value;
    double at(int x, int y) const { return value[static_cast<std::size_t>(y * width + x)]; }
};

Gray Compose(const std::vector<const char*>& files) {
    Gray out;
    for (const char* file : files) {
        int w = 0, h = 0, channels = 0;
        unsigned char* px = stbi_load((kPackDir / file).string().c_str(), &w, &h, &channels, 4);
        if (!px) throw std::runtime_error(std::string("cannot read ") + file);
        if (out.value.empty()) {
            out.width = w;
            out.height = h;
            out.value.assign(static_cast<std::size_t>(w * h), 0.0);
        }
        if (w != out.width || h != out.height) throw std::runtime_error(std::string("another size: ") + file);
        for (std::size_t i = 0; i < out.value.size(); ++i) {
            const unsigned char* p = px + i * 4;
            const double lum = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
            const double alpha = p[3] / 255.0;
            out.value[i] = out.value[i] * (1 - alpha) + lum * alpha;
        }
        stbi_image_free(px);
    }
    return out;
}

// The strongest local contrast inside a box of pixels: how far the brightest and the darkest pixel
// stand from the mean of their neighbourhood in the box, together. Smooth shading scores nothing; the strokes
// of a digit, however faint, score their difference from what lies around them.
double LocalContrast(const Gray& g, int x0, int y0, int x1, int y1) {
    constexpr int kRadius = 6;
    double highest = -1, lowest = 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double sum = 0;
            int n = 0;
            for (int v = std::max(y0, y - kRadius); v < std::min(y1, y + kRadius + 1); ++v)
                for (int u = std::max(x0, x - kRadius); u < std::min(x1, x + kRadius + 1); ++u) {
                    sum += g.at(u, v);
                    ++n;
                }
            const double detail = g.at(x, y) - sum / n;
            highest = std::max(highest, detail);
            lowest = std::min(lowest, detail);
        }
    return highest - lowest;
}

struct HiddenCode {
    const char* what;
    std::vector<const char*> before, after; // what the close-up draws there, bottom first
    puzzle_data::Point pictureCentre;       // where the game centres these pictures (a pixel is a point)
    puzzle_data::Area area;                 // where the code is drawn after the step
};

const HiddenCode kCodes[] = {
    {"mirror",
     {"Animation_Miorr_1_1-ipad.png"},
     {"Animation_Miorr_1_18-ipad.png"},
     puzzle_data::kMirrorCentre,
     puzzle_data::kMirrorCodeArea},
    {"meter",
     {"Meter_1_3.png"},
     {"Meter_1_3.png", "Meter_Reading_1_1.png"},
     puzzle_data::kMeterDialCentre,
     puzzle_data::kMeterReadingArea},
};

// Faint enough that no digit shows: about one percent of the range from black to white. A mirror
// whose glass let 3 percent of the code through scored 0.14.
constexpr double kHidden = 0.012;
// A code drawn to be read stands out by far more than this.
constexpr double kReadable = 0.3;

TEST(HiddenCodes, NoCodeCanBeReadWhereItWillBeDrawnBeforeItsStep) {
    for (const HiddenCode& code : kCodes) {
        SCOPED_TRACE(code.what);
        const Gray before = Compose(code.before), after = Compose(code.after);
        const double cx = before.width / 2.0 + (code.area.centre.x - code.pictureCentre.x);
        const double cy = before.height / 2.0 - (code.area.centre.y - code.pictureCentre.y);
        const int x0 = static_cast<int>(cx - code.area.width / 2), x1 = static_cast<int>(cx + code.area.width / 2);
        const int y0 = static_cast<int>(cy - code.area.height / 2), y1 = static_cast<int>(cy + code.area.height / 2);
        ASSERT_GE(x0, 0);
        ASSERT_GE(y0, 0);
        ASSERT_LE(x1, before.width);
        ASSERT_LE(y1, before.height);
        EXPECT_GT(LocalContrast(after, x0, y0, x1, y1), kReadable) << "the area misses the code";
        EXPECT_LT(LocalContrast(before, x0, y0, x1, y1), kHidden);
    }
}

} // namespace
