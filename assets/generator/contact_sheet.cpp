/*
 * Lays picture files out as a labelled grid on one Canvas and saves it as a PNG, either for the
 * pictures of the asset table or for a given list of screenshots. Both sheets size the canvas from
 * the number of entries, paint background and title, then put entry i in column i % columns and
 * row i / columns. Each file is decoded into a Cairo surface, scaled into its cell through the
 * canvas's own context and destroyed before the next is read. A failure inside the loop turns the
 * result false, but the rest of the sheet still gets drawn.
 */
#include "contact_sheet.h"

#include "assets/asset_names.h"
#include "canvas.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::assets {

namespace {

constexpr int kColumns = 10;
// A cell keeps 10 units free on each side of the thumbnail (230 - 210, halved) and 48 below it for
// two lines of text (214 - 6 - 160).
constexpr int kCellWidth = 230;
constexpr int kCellHeight = 214;
constexpr int kThumbWidth = 210;
constexpr int kThumbHeight = 160;
constexpr int kHeader = 70;

// A decoded picture as a Cairo surface (premultiplied ARGB), or nullptr.
cairo_surface_t* load(const std::filesystem::path& path, int& w, int& h) {
    int channels = 0;
    unsigned char* rgba = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!rgba) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t a = p[3];
            // Cairo wants colour already multiplied by alpha: red 200 at alpha 128 is stored as
            // 200 * 128 / 255 = 100. ARGB32 is a native 32-bit word, so building it by shifts
            // holds on either byte order.
            row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    // Cairo must be told that pixels were written without its own calls.
    cairo_surface_mark_dirty(s);
    stbi_image_free(rgba);
    return s;
}

} // namespace

bool writeContactSheet(const std::filesystem::path& packDir, const std::filesystem::path& sheetFile) {
    std::vector<const AssetInfo*> pictures;
    for (const AssetInfo& a : allAssets())
        if (a.kind != AssetKind::Mp3) pictures.push_back(&a);
    // Rounds up: 41 pictures give (41 + 9) / 10 = 5 rows, 40 give 4.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * kCellWidth, kHeader + rows * kCellHeight);
    sheet.rect(0, 0, sheet.width(), sheet.height());
    sheet.fill(Color::hex(0x2d2430));
    sheet.text("Quorvane picture pack: " + std::to_string(pictures.size()) + " pictures", sheet.cx(), 35, 30,
               palette::cream);

    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const AssetInfo& a = *pictures[i];
        const double x = static_cast<double>(i % kColumns) * kCellWidth;
        const double y = kHeader + static_cast<double>(i / kColumns) * kCellHeight;
        const double tx = x + (kCellWidth - kThumbWidth) / 2.0, ty = y + 6;
        // A checkerboard shows where a picture is transparent.
        for (int cy = 0; cy < kThumbHeight; cy += 10)
            for (int cx = 0; cx < kThumbWidth; cx += 10) {
                sheet.rect(tx + cx, ty + cy, 10, 10);
                sheet.fill(((cx + cy) / 10) % 2 ? Color::hex(0x5a5060) : Color::hex(0x6c6272));
            }
        int w = 0, h = 0;
        const std::filesystem::path path = packDir / std::string(a.name);
        cairo_surface_t* picture = load(path, w, h);
        if (!picture) {
            std::fprintf(stderr, "contact sheet: cannot read %s\n", path.string().c_str());
            ok = false;
        } else {
            // Shrinks to fit but, capped at 1, does not enlarge: 1920 x 1080 gets 210 / 1920 =
            // 0.109 and ends about 118 high, while 64 x 64 keeps its size.
            const double k =
                std::min({1.0, static_cast<double>(kThumbWidth) / w, static_cast<double>(kThumbHeight) / h});
            cairo_t* cr = sheet.cr();
            cairo_save(cr);
            cairo_translate(cr, tx + (kThumbWidth - w * k) / 2, ty + (kThumbHeight - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(picture);
        }
        // The table holds the sizes of density 1, so packDir has to be the pack's main folder;
        // pictures from its 2x folder would be marked as wrong.
        const bool sizeOk = w == a.width && h == a.height;
        std::string label(a.name);
        double size = 12;
        while (size > 8 && sheet.textWidth(label, size, false) > kCellWidth - 8)
            size -= 0.5;
        sheet.text(label, x + kCellWidth / 2.0, ty + kThumbHeight + 16, size, palette::cream, false);
        sheet.text(std::to_string(w) + " x " + std::to_string(h) +
                       (sizeOk ? "" : "  (table: " + std::to_string(a.width) + " x " + std::to_string(a.height) + ")"),
                   x + kCellWidth / 2.0, ty + kThumbHeight + 34, 11, sizeOk ? palette::brass : palette::rose, false);
        ok = ok && sizeOk;
    }
    sheet.writePng(sheetFile);
    std::printf("contact sheet: %s\n", sheetFile.string().c_str());
    return ok;
}

// Returns false without writing a sheet when the list is empty or the first shot cannot be read; a
// later unreadable shot only leaves its cell empty.
bool writeScreenSheet(const std::filesystem::path& sheetFile, const std::string& title,
                      const std::vector<std::filesystem::path>& shots) {
    constexpr int kScreenColumns = 5;
    constexpr double kCellWide = 420, kLabel = 34, kGap = 14;
    if (shots.empty()) {
        std::fprintf(stderr, "contact sheet: no screenshots for %s\n", title.c_str());
        return false;
    }
    // Every shot is of one window: its shape gives the cells theirs.
    int w = 0, h = 0;
    cairo_surface_t* first = load(shots.front(), w, h);
    if (!first) {
        std::fprintf(stderr, "contact sheet: cannot read %s\n", shots.front().string().c_str());
        return false;
    }
    cairo_surface_destroy(first);
    const double k = kCellWide / w, cellHigh = h * k;
    // Fewer than five shots narrow the sheet: three give a width of 3 * 434 + 14 = 1316. The list
    // is not empty here, so the division below has at least one column.
    const int columns = std::min(kScreenColumns, static_cast<int>(shots.size()));
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    Canvas sheet(static_cast<int>(columns * (kCellWide + kGap) + kGap),
                 static_cast<int>(kHeader + rows * (cellHigh + kLabel + kGap)));
    sheet.rect(0, 0, sheet.width(), sheet.height());
    sheet.fill(Color::hex(0x2d2430));
    sheet.text(title, sheet.cx(), 35, 30, palette::cream);
    bool ok = true;
    for (size_t i = 0; i < shots.size(); ++i) {
        const double x = kGap + static_cast<double>(i % columns) * (kCellWide + kGap);
        const double y = kHeader + static_cast<double>(i / columns) * (cellHigh + kLabel + kGap);
        int sw = 0, sh = 0;
        cairo_surface_t* shot = load(shots[i], sw, sh);
        if (!shot) {
            std::fprintf(stderr, "contact sheet: cannot read %s\n", shots[i].string().c_str());
            ok = false;
            continue;
        }
        cairo_t* cr = sheet.cr();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Width and height scale separately, so a shot of another shape is stretched to fill its
        // cell and does not run into the label.
        cairo_scale(cr, kCellWide / sw, cellHigh / sh);
        cairo_set_source_surface(cr, shot, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(shot);
        sheet.text(shots[i].stem().string(), x + kCellWide / 2, y + cellHigh + kLabel / 2, 16, palette::cream, false);
    }
    sheet.writePng(sheetFile);
    std::printf("contact sheet: %s\n", sheetFile.string().c_str());
    return ok;
}

} // namespace quorvane::assets
