/*
 * Loads a TrueType font, measures lines of text and draws them into a coverage picture, with
 * stb_truetype doing the glyph work. ParseFont runs a Checker over the bytes first, because the
 * rasteriser follows offsets found in the file without being told where the file ends. The Checker
 * walks the tables along the rasteriser's own paths and leaves one box per glyph, from which
 * RasterizeLines sizes that glyph's picture. MeasureLine and RasterizeLines add up kerning and
 * advances in the same way, so the widths of the first suit the centring done by the second.
 */
#include "font.h"

#include "engine/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace engine {
namespace {

// Composite glyphs nest a level or two in real fonts; the rasteriser follows them by recursion.
constexpr int kDeepestComposite = 8;
// Points of one glyph, components included: real glyphs have hundreds.
constexpr std::uint64_t kMostGlyphVertices = 1u << 16;
// Components the rasteriser walks for one glyph, every level counted (it keeps nothing between
// them): real composites have two or three.
constexpr std::uint64_t kMostGlyphComponents = 1u << 14;
// A glyph's picture larger than this on a side is not drawn (only a broken font asks for one).
constexpr int kMostGlyphSide = 4096;

// Big-endian reads inside one table. A read past its end is never made: it gives 0 and marks the
// font as failed, with the table's name in the reason (the first failure is the one said).
class View {
public:
    // Views made from one another share the same reason string, so a failure met through one shows
    // in ok() of the others. The bytes are borrowed, not copied.
    View(const unsigned char* data, std::uint64_t size, std::string name, std::string* reason)
        : data_(data), size_(size), name_(std::move(name)), reason_(reason) {}

    bool need(std::uint64_t at, std::uint64_t length) {
        // The length is compared with what is left after `at`; the sum at + length could wrap
        // round and pass.
        if (at <= size_ && length <= size_ - at) return true;
        fail("its " + name_ + " table is cut short");
        return false;
    }
    std::uint8_t u8(std::uint64_t at) { return need(at, 1) ? data_[at] : 0; }
    std::int8_t s8(std::uint64_t at) { return static_cast<std::int8_t>(u8(at)); }
    std::uint16_t u16(std::uint64_t at) {
        return need(at, 2) ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]) : 0;
    }
    std::int16_t s16(std::uint64_t at) { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) {
        if (!need(at, 4)) return 0;
        return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
               static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
    }
    // The part from `offset` to the end (what a table reached through an offset can see).
    View from(std::uint64_t offset) {
        // On failure the result is an empty view, so the caller can go on reading zeros and test
        // ok() once at the end. An offset equal to the size is accepted and gives an empty part.
        if (!need(offset, 0)) return {data_, 0, name_, reason_};
        return {data_ + offset, size_ - offset, name_, reason_};
    }
    View part(std::uint64_t offset, std::uint64_t length) {
        if (!need(offset, length)) return {data_, 0, name_, reason_};
        return {data_ + offset, length, name_, reason_};
    }
    // Gives false so that a check can record its reason and leave in one return statement.
    bool fail(const std::string& why) {
        if (reason_->empty()) *reason_ = why;
        return false;
    }
    bool ok() const { return reason_->empty(); }
    std::uint64_t size() const { return size_; }

private:
    const unsigned char* data_;
    std::uint64_t size_;
    std::string name_;
    std::string* reason_;
};

struct Bounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void add(double x, double y) {
        // The first point sets all four sides. Growing from the initial zeros would pull the
        // origin into a box that does not reach it.
        if (empty) {
            x0 = x1 = x, y0 = y1 = y;
            empty = false;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void add(const Bounds& b) {
        if (b.empty) return;
        add(b.x0, b.y0);
        add(b.x1, b.y1);
    }
};

// The transform of a component: x' = m (a x + c y + e), y' = n (b x + d y + f), as the rasteriser
// applies it.
struct Placement {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0, m = 1, n = 1;
    // The offset is scaled by m as well. With a = 0.5, m = 0.5 and e = 20, a point at x 100 lands
    // at 0.5 * (50 + 20) = 35.
    double x(double px, double py) const { return m * (a * px + c * py + e); }
    double y(double px, double py) const { return n * (b * px + d * py + f); }
};

// For messages only: a byte that is not printable becomes a question mark, while tables_ is keyed
// by the four raw bytes.
std::string tagText(const unsigned char* tag) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += tag[i] >= 0x20 && tag[i] < 0x7f ? static_cast<char>(tag[i]) : '?';
    return out;
}

class Checker {
public:
    // Keeps pointers into `bytes`, so the string must outlive the Checker and must not change or
    // move meanwhile.
    explicit Checker(const std::string& bytes)
        : file_(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "directory", &reason_),
          bytes_(bytes.data()) {}

    bool run(std::vector<Font::Box>& boxes) {
        // The order matters: directory fills tables_, metrics reads the glyph count and loca
        // format from them, and the later steps rely on both. The chain stops at the first step
        // that fails.
        return directory() && metrics() && glyphs(boxes) && characterMap() && kerning() && file_.ok();
    }
    const std::string& reason() const { return reason_; }

private:
    struct Table {
        std::uint32_t offset = 0, length = 0;
        bool present = false;
    };
    struct Glyph {
        // Done lets a glyph shared by many composites be worked out once; Visiting marks those on
        // the current path, which is how a cycle is noticed.
        enum class State : std::uint8_t { Unseen, Visiting, Done } state = State::Unseen;
        Bounds points; // what is drawn
        Bounds values; // every coordinate the rasteriser keeps, control points of lines included
        std::uint64_t vertices = 0;
        std::uint64_t components = 0; // walked to draw it, itself included
    };

    bool directory() {
        if (file_.size() < 12) return file_.fail("it is shorter than a font's header");
        const std::uint32_t version = file_.u32(0);
        if (version == 0x4F54544F) return file_.fail("its outlines are CFF (OpenType), which are not drawn here");
        if (version == 0x74746366) return file_.fail("it is a font collection, not one font");
        if (version != 0x00010000 && version != 0x74727565) return file_.fail("it is not a TrueType font");
        const std::uint16_t count = file_.u16(4);
        // Worked out in 64 bits, with 16 bytes for each record after the 12 of the header. Once
        // this fits in the file, the raw reads of tags through `base` stay inside it.
        const std::uint64_t directoryEnd = 12 + 16ull * count;
        if (directoryEnd > file_.size()) return file_.fail("its table directory is cut short");
        const unsigned char* base = reinterpret_cast<const unsigned char*>(data());
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t record = 12 + 16ull * i;
            const std::string tag = tagText(base + record);
            const std::uint32_t offset = file_.u32(record + 8), length = file_.u32(record + 12);
            // Two 32-bit numbers can add up to more than 32 bits hold, hence the widening before
            // the sum.
            if (static_cast<std::uint64_t>(offset) + length > file_.size())
                return file_.fail("its " + tag + " table lies outside the file");
            if (offset < directoryEnd) return file_.fail("its " + tag + " table overlaps the table directory");
            // The rasteriser takes the first table of a name, so this does too.
            Table& t = tables_[std::string(reinterpret_cast<const char*>(base + record), 4)];
            if (!t.present) t = {offset, length, true};
        }
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!tables_[tag].present) return file_.fail(std::string("it has no ") + tag + " table");
        return true;
    }

    // Meant for tables known to be present. For an absent one the lookup adds an empty entry, and
    // reads through its view fail as cut short.
    View get(const char* tag) {
        const Table& t = tables_[tag];
        return View(reinterpret_cast<const unsigned char*>(data()) + t.offset, t.length, tag, &reason_);
    }

    bool metrics() {
        View head = get("head"), hhea = get("hhea"), maxp = get("maxp"), hmtx = get("hmtx"), loca = get("loca");
        locaFormat_ = head.s16(50);
        const int ascent = hhea.s16(4), descent = hhea.s16(6);
        longMetrics_ = hhea.u16(34);
        glyphCount_ = maxp.u16(4);
        // A failed read gives 0, so this test has to come before the values are judged; otherwise
        // a short table would be reported as a wrong value.
        if (!head.ok() || !hhea.ok() || !maxp.ok()) return false;
        if (locaFormat_ != 0 && locaFormat_ != 1) return head.fail("its head table names no known loca format");
        // FontScale divides by this difference, so zero must not get through.
        if (ascent <= descent) return hhea.fail("its line height (ascent to descent) is not above zero");
        if (glyphCount_ == 0) return maxp.fail("it has no glyphs");
        if (longMetrics_ == 0) return hhea.fail("its hhea table gives no horizontal metrics");
        // The first longMetrics_ glyphs take 4 bytes each and the rest 2, sharing the last
        // advance. For 300 glyphs with 258 long entries that is 1032 + 84 = 1116 bytes.
        const std::uint64_t metricsBytes = glyphCount_ <= longMetrics_
                                               ? 4ull * glyphCount_
                                               : 4ull * longMetrics_ + 2ull * (glyphCount_ - longMetrics_);
        if (!hmtx.need(0, metricsBytes)) return false;
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        return loca.need(0, (glyphCount_ + 1ull) * (locaFormat_ ? 4 : 2));
    }

    bool glyphs(std::vector<Font::Box>& boxes) {
        glyphs_.assign(glyphCount_, {});
        // Glyphs that no character maps to are walked as well, since a composite may name them.
        for (std::uint32_t g = 0; g < glyphCount_; ++g)
            if (!glyph(g, 0)) return false;
        boxes.resize(glyphCount_);
        for (std::uint32_t g = 0; g < glyphCount_; ++g) {
            const Bounds& p = glyphs_[g].points;
            // Rounded outwards, so that whole font units still cover the points. The box is in
            // font units with y upwards; scaling comes with drawing.
            if (!p.empty)
                boxes[g] = {static_cast<int>(std::floor(p.x0)), static_cast<int>(std::floor(p.y0)),
                            static_cast<int>(std::ceil(p.x1)), static_cast<int>(std::ceil(p.y1))};
        }
        return true;
    }

    // Where glyph `g` lies in glyf; false when it has no outline.
    bool glyphData(std::uint32_t g, View& out) {
        View loca = get("loca");
        // The short format stores offsets halved: an entry of 50 means byte 100.
        const std::uint64_t start = locaFormat_ ? loca.u32(4ull * g) : 2ull * loca.u16(2ull * g);
        const std::uint64_t end = locaFormat_ ? loca.u32(4ull * g + 4) : 2ull * loca.u16(2ull * g + 2);
        if (start == end) return false;
        View glyf = get("glyf");
        if (start > end || end > glyf.size())
            return glyf.fail("its glyph " + std::to_string(g) + " lies outside the glyf table");
        out = glyfPart(start, end - start);
        return true;
    }
    // Does no check of its own: the range must already have been held against the length of glyf,
    // as glyphData does.
    View glyfPart(std::uint64_t start, std::uint64_t length) {
        const Table& t = tables_["glyf"];
        return View(reinterpret_cast<const unsigned char*>(data()) + t.offset + start, length, "glyf", &reason_);
    }

    bool glyph(std::uint32_t g, int depth) {
        Glyph& info = glyphs_[g];
        if (info.state == Glyph::State::Done) return true;
        // Meeting a glyph still being visited means that the path has come back to it, and the
        // rasteriser would recurse without end.
        if (info.state == Glyph::State::Visiting)
            return file_.fail("its glyph " + std::to_string(g) + " contains itself");
        if (depth > kDeepestComposite)
            return file_.fail("its glyph " + std::to_string(g) + " nests components too deep");
        info.state = Glyph::State::Visiting;
        View data(nullptr, 0, "glyf", &reason_);
        Bounds points, values;
        std::uint64_t vertices = 0, components = 1;
        if (glyphData(g, data)) {
            // Ten bytes hold the contour count and the four sides of the box. A positive count
            // means a simple glyph, a negative one a composite, and zero leaves just the box.
            if (!data.need(0, 10)) return false;
            const int contours = data.s16(0);
            // The box in the glyph's header sizes its picture.
            points.add(data.s16(2), data.s16(4));
            points.add(data.s16(6), data.s16(8));
            if (contours > 0 && !simpleGlyph(g, data, contours, points, values, vertices)) return false;
            if (contours < 0 && !compositeGlyph(g, data, depth, points, values, vertices, components)) return false;
        }
        Glyph& done = glyphs_[g]; // the vector is not resized, but say so plainly
        done.points = points;
        done.values = values;
        done.vertices = vertices;
        done.components = components;
        done.state = Glyph::State::Done;
        // Also catches the failure inside glyphData, whose false skips the block above just as an
        // empty glyph does.
        return reason_.empty();
    }

    bool simpleGlyph(std::uint32_t g, View& data, int contours, Bounds& points, Bounds& values,
                     std::uint64_t& vertices) {
        const std::string which = "its glyph " + std::to_string(g);
        std::vector<std::uint16_t> ends(static_cast<std::size_t>(contours));
        for (int c = 0; c < contours; ++c) {
            ends[static_cast<std::size_t>(c)] = data.u16(10 + 2ull * c);
            // With the ends strictly rising, the last is the largest and gives the number of
            // points: ends of 3 and 7 mean two contours and 8 points.
            if (c > 0 && ends[static_cast<std::size_t>(c)] <= ends[static_cast<std::size_t>(c - 1)])
                return data.fail(which + " has contours out of order");
        }
        const std::uint32_t n = ends.back() + 1u;
        std::uint64_t at = 10 + 2ull * contours;
        // Steps over the glyph's instructions: a 16-bit length, then that many bytes. The flags
        // begin right after.
        at += 2 + data.u16(at);
        std::vector<std::uint8_t> flags(n);
        std::uint8_t flag = 0, repeat = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                flag = data.u8(at++);
                // The next byte says how many further points share the flag: a repeat of 3 covers
                // 4 points in all.
                if (flag & 8) repeat = data.u8(at++);
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        std::vector<std::int16_t> xs(n), ys(n);
        for (int axis = 0; axis < 2; ++axis) {
            // The second bit has two uses. With the short bit set it is the sign of a one-byte
            // step; without it, it says that the coordinate repeats and takes no bytes. With
            // neither set a signed 16-bit step follows.
            const std::uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            std::int32_t v = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                if (flags[i] & shortBit) {
                    const std::int16_t delta = data.u8(at++);
                    v += (flags[i] & sameBit) ? delta : -delta;
                } else if (!(flags[i] & sameBit)) {
                    v += data.s16(at);
                    at += 2;
                }
                (axis ? ys : xs)[i] = static_cast<std::int16_t>(v);
            }
        }
        // One test is enough for the loops above: n is at most 65536, so they end even when reads
        // give zeros. Nothing read so far counts before this point.
        if (!data.ok()) return false;
        for (std::uint32_t i = 0; i < n; ++i)
            points.add(xs[i], ys[i]);
        values.add(points);
        // The rasteriser stores a straight line with its control point at 0, 0 and moves that
        // point too when a composite places the glyph, so the origin has to be among the values.
        values.add(0, 0);
        // The rasteriser walks the contours by their ends; a contour that starts off the curve looks
        // at its next point, which must be there.
        std::uint32_t nextMove = 0, contour = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (nextMove != i) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= n) return data.fail(which + " ends on a contour with no point on its curve");
                // When the next point is on the curve, it serves as the start, so the walk steps
                // over it as the rasteriser does.
                if (flags[i + 1] & 1) ++i;
            }
            nextMove = 1u + ends[contour++];
        }
        // An upper bound, not an exact count: the points plus two more for each contour, for its
        // start and its closing.
        vertices = n + 2ull * static_cast<std::uint64_t>(contours);
        return true;
    }

    // Walks the component records as the rasteriser does. For each one it makes sure that the
    // component itself has been checked, then adds that glyph's counts and its transformed boxes
    // to those of this glyph.
    bool compositeGlyph(std::uint32_t g, View& data, int depth, Bounds& points, Bounds& values, std::uint64_t& vertices,
                        std::uint64_t& components) {
        const std::string which = "its glyph " + std::to_string(g);
        std::uint64_t at = 10;
        for (bool more = true; more;) {
            const std::uint16_t flags = data.u16(at), component = data.u16(at + 2);
            at += 4;
            if (!(flags & 2)) return data.fail(which + " places a component by its points, which is not drawn");
            Placement p;
            if (flags & 1) {
                p.e = data.s16(at), p.f = data.s16(at + 2);
                at += 4;
            } else {
                p.e = data.s8(at), p.f = data.s8(at + 1);
                at += 2;
            }
            // Fixed point with 14 bits after the point: 16384 reads as 1, 8192 as 0.5, -16384 as
            // -1.
            auto f2dot14 = [&](std::uint64_t offset) { return static_cast<double>(data.s16(offset)) / 16384.0; };
            if (flags & (1 << 3)) {
                p.a = p.d = f2dot14(at);
                at += 2;
            } else if (flags & (1 << 6)) {
                p.a = f2dot14(at), p.d = f2dot14(at + 2);
                at += 4;
            } else if (flags & (1 << 7)) {
                p.a = f2dot14(at), p.b = f2dot14(at + 2), p.c = f2dot14(at + 4), p.d = f2dot14(at + 6);
                at += 8;
            }
            // A record takes at least 6 bytes, so `at` moves forward in each round and a list
            // without an end runs into the end of the data, where the next test stops it.
            more = flags & (1 << 5);
            if (!data.ok()) return false;
            p.m = std::sqrt(p.a * p.a + p.b * p.b);
            p.n = std::sqrt(p.c * p.c + p.d * p.d);
            // A component past the last glyph draws nothing, as in the rasteriser.
            if (++components > kMostGlyphComponents) return data.fail(which + " has too many components");
            if (component >= glyphCount_) continue;
            if (!glyph(component, depth + 1)) return false;
            const Glyph& part = glyphs_[component];
            // The component was checked once, but the rasteriser walks it again at each use, so
            // its whole count is added each time. If each level holds the one below twice, the
            // counts run 1, 5, 13, 29 and soon pass the limit, though few glyphs are involved.
            components += part.components;
            if (components > kMostGlyphComponents) return data.fail(which + " has too many components");
            // With no vertices there is nothing to transform, and the component's header box must
            // not widen this one.
            if (part.vertices == 0) continue;
            vertices += part.vertices;
            if (vertices > kMostGlyphVertices) return data.fail(which + " has too many points");
            // Placed points are kept as 16-bit coordinates: every one must fit. The transform is
            // affine, so the corners of a box bound where its inside goes.
            auto place = [&](const Bounds& from, Bounds& into) {
                for (double x : {from.x0, from.x1})
                    for (double y : {from.y0, from.y1}) {
                        const double px = p.x(x, y), py = p.y(x, y);
                        // The negated comparison would also refuse a value that is not a number.
                        // The limit of 32000 leaves some room below the 32767 that a coordinate
                        // can hold.
                        if (!(std::fabs(px) < 32000 && std::fabs(py) < 32000)) return false;
                        // Cut towards zero, as the conversion to a 16-bit coordinate does. Cutting
                        // keeps the order of values, so the cut corners still bound the cut points
                        // inside.
                        into.add(std::trunc(px), std::trunc(py));
                    }
                return true;
            };
            Bounds placed;
            // Two boxes are carried on: `values` for the range test, with its unseen control
            // points, and `points` for the size of the picture. Merging them would stretch many
            // pictures to the origin.
            if (!place(part.values, values) || !place(part.points, placed))
                return data.fail(which + " places a component beyond the coordinates a glyph can hold");
            points.add(placed);
        }
        return true;
    }

    bool characterMap() {
        View cmap = get("cmap");
        const std::uint16_t count = cmap.u16(2);
        // Signed and 64 bits wide, so that -1 can mean "none yet" beside the full range of a
        // 32-bit offset.
        std::int64_t chosen = -1;
        // The rasteriser takes the last Unicode map of the list.
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t record = 4 + 8ull * i;
            const std::uint16_t platform = cmap.u16(record), encoding = cmap.u16(record + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.u32(record + 4);
        }
        if (!cmap.ok()) return false;
        if (chosen < 0) return cmap.fail("its cmap table has no Unicode map");
        View map = cmap.from(static_cast<std::uint64_t>(chosen));
        if (!map.ok()) return false;
        const std::uint16_t format = map.u16(0);
        // The bound matters beyond this check: RasterizeLines uses the glyph number as an index
        // into glyphBoxes, which has one entry for each glyph.
        auto glyphOk = [&](std::uint64_t glyph) {
            return glyph < glyphCount_ || map.fail("its cmap table maps to a glyph the font does not have");
        };
        switch (format) {
        case 0: {
            // Signed on purpose: a length below 6 makes the bound negative and the loop does not
            // run, where an unsigned one would wrap to a huge count.
            const std::int32_t bytes = map.u16(2);
            for (std::int32_t c = 0; c < bytes - 6; ++c)
                if (!glyphOk(map.u8(6 + static_cast<std::uint64_t>(c))) || !map.ok()) return false;
            return true;
        }
        case 6: {
            const std::uint16_t entries = map.u16(8);
            for (std::uint32_t c = 0; c < entries; ++c)
                if (!glyphOk(map.u16(10 + 2ull * c)) || !map.ok()) return false;
            return true;
        }
        case 4: return segmentMap(map, glyphOk);
        case 12:
        case 13: {
            const std::uint32_t groups = map.u32(12);
            if (!map.need(16, 12ull * groups)) return false;
            for (std::uint32_t i = 0; i < groups; ++i) {
                const std::uint64_t at = 16 + 12ull * i;
                const std::uint32_t first = map.u32(at), last = map.u32(at + 4), glyph = map.u32(at + 8);
                if (first > last) continue; // matches no character
                // In format 12 glyphs rise with the characters, so checking the last covers the
                // group: characters 65 to 90 from glyph 10 end at 35. In format 13 the whole group
                // shares one glyph. The sum is made in 64 bits so that it cannot wrap.
                if (!glyphOk(format == 12 ? static_cast<std::uint64_t>(glyph) + (last - first) : glyph)) return false;
            }
            return true;
        }
        default:
            return map.fail("its character map is of format " + std::to_string(format) + ", which is not read here");
        }
    }

    // Format 4: the rasteriser's own search, run for every character it can be asked for, each
    // read checked.
    template <typename GlyphOk> bool segmentMap(View& map, GlyphOk glyphOk) {
        const std::uint32_t segments = map.u16(6) >> 1;
        std::uint16_t entrySelector = map.u16(10);
        const std::uint32_t rangeShift = map.u16(12) >> 1;
        // The number of rounds comes from the file and is spent for each of the 65536 characters,
        // so it is limited before the loop starts.
        if (entrySelector > 16) return map.fail("its cmap table's search goes round more than 16 times");
        const std::uint32_t endCount = 14;
        // The counter is wider than 16 bits; a 16-bit one would wrap after 0xFFFF and never end
        // the loop.
        for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
            std::uint16_t searchRange = map.u16(8) >> 1;
            std::uint32_t search = endCount;
            if (c >= map.u16(search + rangeShift * 2)) search += rangeShift * 2;
            // Steps back one entry so that the search ends on the last segment whose end lies
            // below c; the += 2 after the loop then moves to the segment that may hold c.
            search -= 2;
            // With 4 segments, searchRange 4, 2 rounds and rangeShift 0, a character in segment 2
            // goes from 12 to 16 in the first round, stays there in the second and comes out at
            // 18, which gives item (18 - 14) / 2 = 2.
            for (std::uint16_t round = entrySelector; round; --round) {
                searchRange >>= 1;
                if (c > map.u16(search + searchRange * 2u)) search += searchRange * 2u;
            }
            search += 2;
            const auto item = static_cast<std::uint16_t>((search - endCount) >> 1);
            const std::uint16_t start = map.u16(14 + segments * 2 + 2 + 2u * item);
            const std::uint16_t last = map.u16(endCount + 2u * item);
            if (!map.ok()) return false;
            // The character falls in a gap between segments and has no glyph here.
            if (c < start || c > last) continue;
            const std::uint16_t offset = map.u16(14 + segments * 6 + 2 + 2u * item);
            // Without an offset the glyph is the character plus a delta, modulo 65536: character
            // 65 with a delta of -29 gives glyph 36. Otherwise the offset counts from the place
            // where it is itself stored, which is why that address is part of the sum.
            const std::uint16_t glyph =
                offset == 0 ? static_cast<std::uint16_t>(
                                  c + static_cast<std::uint32_t>(map.s16(14 + segments * 4 + 2 + 2u * item)))
                            : map.u16(offset + (c - start) * 2u + 14 + segments * 6 + 2 + 2u * item);
            if (!map.ok() || !glyphOk(glyph)) return false;
        }
        return true;
    }

    // Coverage table: the highest index it can give, or -1 when it covers nothing.
    std::int64_t coverage(View table) {
        const std::uint16_t format = table.u16(0);
        const std::uint16_t count = table.u16(2);
        std::int64_t highest = -1;
        if (format == 1) {
            if (table.need(4, 2ull * count) && count > 0) highest = count - 1;
        } else if (format == 2) {
            if (!table.need(4, 6ull * count)) return -1;
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::uint16_t first = table.u16(4 + 6ull * i), last = table.u16(6 + 6ull * i);
                // A range gives its start index to its first glyph and counts up: glyphs 10 to 14
                // from index 3 reach 3 + 14 - 10 = 7. Ranges may come in any order here, hence the
                // maximum.
                if (first <= last) highest = std::max<std::int64_t>(highest, table.u16(8 + 6ull * i) + last - first);
            }
        }
        return highest;
    }

    // Gives no result: a table cut short is left in the shared reason, which positioning tests at
    // its end. Format 1 has 2 bytes for each glyph, format 2 has 6 for each range.
    void classes(View table) {
        const std::uint16_t format = table.u16(0);
        if (format == 1) table.need(6, 2ull * table.u16(4));
        if (format == 2) table.need(4, 6ull * table.u16(2));
    }

    bool kerning() {
        // A font with GPOS has its kern table left unread, since the rasteriser then takes kerning
        // from GPOS alone.
        if (tables_["GPOS"].present) return positioning(get("GPOS"));
        if (!tables_["kern"].present) return true;
        View kern = get("kern");
        // No table, or a first one of another kind, means no kerning and is not a fault; ok()
        // still reports a header that was cut short.
        if (kern.u16(2) < 1 || kern.u16(8) != 1) return kern.ok();
        return kern.need(18, 6ull * kern.u16(10));
    }

    // What the rasteriser reads of GPOS for kerning: pair adjustments, with the coverage and class
    // tables they name.
    bool positioning(View gpos) {
        // Another version is passed over, not refused: the font is then drawn without this
        // kerning.
        if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return gpos.ok();
        View list = gpos.from(gpos.u16(8));
        const std::uint16_t lookups = list.u16(0);
        // ok() is part of the loop conditions so that one bad offset ends the walk, not a long run
        // of reads that give zero.
        for (std::uint32_t i = 0; i < lookups && gpos.ok(); ++i) {
            View lookup = list.from(list.u16(2 + 2ull * i));
            const std::uint16_t type = lookup.u16(0), subtables = lookup.u16(4);
            if (type != 2) continue;
            for (std::uint32_t s = 0; s < subtables && gpos.ok(); ++s) {
                View table = lookup.from(lookup.u16(6 + 2ull * s));
                const std::uint16_t format = table.u16(0);
                const std::int64_t highest = coverage(table.from(table.u16(2)));
                // Nothing is covered, so no pair in this subtable can apply and its other parts
                // are not reached.
                if (highest < 0) continue;
                if (table.u16(4) != 4 || table.u16(6) != 0) continue; // kerning the rasteriser leaves alone
                if (format == 1) {
                    const std::uint16_t pairSets = table.u16(8);
                    for (std::int64_t index = 0; index <= highest && gpos.ok(); ++index) {
                        View pairs = table.from(table.u16(10 + 2ull * static_cast<std::uint64_t>(index)));
                        const std::uint16_t count = pairs.u16(0);
                        // The offset and the count are read for each index the coverage can give,
                        // but the pairs themselves, 4 bytes each, are required only below
                        // pairSets.
                        if (index < pairSets) pairs.need(2, 4ull * count);
                    }
                } else if (format == 2) {
                    classes(table.from(table.u16(8)));
                    classes(table.from(table.u16(10)));
                    // One 2-byte value for each pair of a first and a second class: 10 by 12
                    // classes need 240 bytes from offset 16.
                    table.need(16, 2ull * table.u16(12) * table.u16(14));
                }
            }
        }
        return gpos.ok();
    }

    const char* data() const { return bytes_; }

    std::string reason_;
    View file_;
    // Borrowed from the string given to the constructor. Table offsets count from here.
    const char* bytes_ = nullptr;
    std::map<std::string, Table> tables_;
    int locaFormat_ = 0;
    std::uint32_t longMetrics_ = 0, glyphCount_ = 0;
    std::vector<Glyph> glyphs_;
};

int floorInt(float v) { return static_cast<int>(std::floor(v)); }
int ceilInt(float v) { return static_cast<int>(std::ceil(v)); }

// Code points of a UTF-8 string; a malformed byte stands for itself, so nothing is lost silently.
std::vector<int> codePoints(const std::string& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test comes before the loop that reads the following bytes, so a character cut
        // off by the end of the string is taken byte by byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the first byte, 0x1F for a length of 2. C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace

// Gives the font with an empty reason, or null with the reason filled in.
std::shared_ptr<const Font> ParseFont(std::string bytes, std::string& reason) {
    auto font = std::make_shared<Font>();
    // The bytes move into the font before anything looks at them, because both the Checker and
    // stbtt_InitFont keep pointers into them. They must stay unchanged for as long as the font is
    // used.
    font->bytes = std::move(bytes);
    Checker checker(font->bytes);
    reason.clear();
    // The rasteriser is started after this has passed; the check also fills glyphBoxes, which
    // drawing depends on.
    if (!checker.run(font->glyphBoxes)) {
        reason = checker.reason();
        return nullptr;
    }
    auto* data = reinterpret_cast<unsigned char*>(font->bytes.data());
    if (stbtt_InitFont(&font->info, data, 0) == 0) {
        reason = "it is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    return font;
}

// The scale turns font units into pixels so that ascent to descent spans pixelHeight. The Checker
// has made sure that this span is above zero.
float FontScale(const Font& font, float pixelHeight) { return stbtt_ScaleForPixelHeight(&font.info, pixelHeight); }

float LineAdvance(const Font& font, float scale) {
    // Descent is normally negative, so subtracting it adds. 1900, -500 and no gap at a scale of
    // 1/128 give 18.75, rounded up to 19 so that lines lie whole pixels apart.
    return std::ceil(static_cast<float>(font.ascent - font.descent + font.lineGap) * scale);
}

// Adds up advances without rounding, so the result is where the pen ends, not the edge of the ink.
// An empty line gives 0.
float MeasureLine(const Font& font, float scale, const std::string& line) {
    float width = 0;
    int previous = -1;
    for (int cp : codePoints(line)) {
        const int glyph = stbtt_FindGlyphIndex(&font.info, cp);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font.info, glyph, &advance, &bearing);
        // Kerning belongs to a pair, so the first glyph of a line has none; -1 marks that there is
        // no glyph before it.
        if (previous >= 0) width += static_cast<float>(stbtt_GetGlyphKernAdvance(&font.info, previous, glyph)) * scale;
        width += static_cast<float>(advance) * scale;
        previous = glyph;
    }
    return width;
}

// Gives one byte of coverage for each pixel, row by row from the top. width and height must not be
// negative, and for centred text lineWidths needs an entry for each line, in the same scale. What
// falls outside the picture is cut off.
std::vector<unsigned char> RasterizeLines(const Font& font, float pixelHeight, const std::vector<std::string>& lines,
                                          const std::vector<float>& lineWidths, TextAlign align, int width,
                                          int height) {
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const float scale = FontScale(font, pixelHeight);
    const float advanceY = LineAdvance(font, scale);
    const float ascent = std::round(static_cast<float>(font.ascent) * scale);
    std::vector<unsigned char> bitmap;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Rounded down to a whole pixel so that a centred line starts on the pixel grid. A line
        // wider than the picture starts left of it and loses both ends.
        float x = align == TextAlign::Centre ? std::floor((static_cast<float>(width) - lineWidths[l]) / 2) : 0;
        // Both terms are whole numbers already, the ascent rounded and the advance rounded up, so
        // baselines do not drift from line to line.
        const int baseline = static_cast<int>(ascent + advanceY * static_cast<float>(l));
        int previous = -1;
        for (int cp : codePoints(lines[l])) {
            const int glyph = stbtt_FindGlyphIndex(&font.info, cp);
            if (previous >= 0) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&font.info, previous, glyph)) * scale;
            // The part of a pixel by which the pen is off the grid. It goes into the outline
            // itself, so the spacing keeps its fractions while the picture is placed at whole
            // pixels.
            const float shift = x - std::floor(x);
            // The box of every point of the outline, so that the rasteriser draws inside its picture.
            const Font::Box& box = font.glyphBoxes[static_cast<std::size_t>(glyph)];
            const int x0 = floorInt(static_cast<float>(box.x0) * scale + shift);
            // Font y goes up and picture y goes down, so the top comes from -y1. A box of 100,
            // -200, 900, 1400 at a scale of 1/64 and a shift of 0.25 gives x 1 to 15 and y -22 to
            // 4, a picture of 14 by 26.
            const int y0 = floorInt(static_cast<float>(-box.y1) * scale);
            const int x1 = ceilInt(static_cast<float>(box.x1) * scale + shift);
            const int y1 = ceilInt(static_cast<float>(-box.y0) * scale);
            const int gw = x1 - x0, gh = y1 - y0;
            // A glyph that fails this test is not drawn, but the pen still moves on below, so the
            // rest of the line keeps its place.
            if (gw > 0 && gh > 0 && gw <= kMostGlyphSide && gh <= kMostGlyphSide) {
                stbtt_vertex* vertices = nullptr;
                const int count = stbtt_GetGlyphShape(&font.info, glyph, &vertices);
                // The buffer is shared by all glyphs, so it is cleared to the new size each time;
                // what is left of the last glyph would show otherwise.
                bitmap.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                // The third number is the length of a row in bytes, equal to the width here, which
                // is what gy * gw + gx below counts on.
                stbtt__bitmap target{gw, gh, gw, bitmap.data()};
                if (count > 0)
                    stbtt_Rasterize(&target, 0.35f, vertices, count, scale, scale, shift, 0, x0, y0, 1,
                                    font.info.userdata);
                // Releases what stbtt_GetGlyphShape allocated; this is needed whether or not
                // anything was drawn.
                stbtt_FreeShape(&font.info, vertices);
                // The fraction of x is already in the outline as `shift`, so only its whole part
                // is added here.
                const int left = static_cast<int>(std::floor(x)) + x0, top = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = top + gy;
                    if (py < 0 || py >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = left + gx;
                        if (px < 0 || px >= width) continue;
                        unsigned char& c = coverage[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                                    static_cast<std::size_t>(px)];
                        // The larger value wins where neighbouring glyphs overlap. Plain writing
                        // would let the empty corner of one picture wipe out the ink of another,
                        // and adding could pass 255.
                        c = std::max(c, bitmap[static_cast<std::size_t>(gy * gw + gx)]);
                    }
                }
            }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&font.info, glyph, &advance, &bearing);
            // The pen keeps its fraction, as in MeasureLine; rounding here would make the drawn
            // line differ from the measured width.
            x += static_cast<float>(advance) * scale;
            previous = glyph;
        }
    }
    return coverage;
}

} // namespace engine
