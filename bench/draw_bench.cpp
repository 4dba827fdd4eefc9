// The cost of drawing a screen with the desktop backend (SDL's software renderer, offscreen),
// against baselines of plain SDL code that draw the same textured quads and do nothing else.
//
// A baseline replays the quads the engine handed its renderer in one frame (picture, transform,
// opacity), captured once, from textures uploaded in advance and with every vertex and rectangle
// worked out in advance, between the same clear and present. What the engine spends beyond it
// (walking the tree, composing transforms, the renderer's own bookkeeping) is its overhead. There
// are two:
//   geometry  every quad as two triangles through one SDL_RenderGeometry call;
//   direct    the cheapest plain call for each quad: an unrotated quad is one SDL_RenderCopyF (or
//             SDL_RenderCopyExF when mirrored), any other goes through SDL_RenderGeometry. SDL's
//             software renderer fills triangles far slower than it copies rectangles, so this is
//             the baseline that shows what the machine allows.
//
//   draw_bench --rows [--frames N]     interleaved engine and baseline frames per screen, medians,
//                                      as rows of the scripts/bench table
//   everything every visible quad of the scene, blended, after a clear, with direct calls: how
//             the engine drew every frame before it skipped hidden quads and stopped blending
//             opaque pictures, the "before" of the instructions per drawn frame.
//
//   draw_bench --drive SCREEN engine|engine-nolayer|geometry|direct|everything FRAMES
//                                      enters SCREEN, draws FRAMES frames one way and exits at
//                                      once, for callgrind
//   draw_bench --stand SCREEN FRAMES   enters SCREEN, lets it settle, then runs FRAMES whole frames
//                                      of the game as the desktop loop does (logic, drawing what
//                                      changed, presenting) and exits at once, for callgrind: what
//                                      standing on a screen costs a frame, drawn or not
//   draw_bench --naive FRAMES          a plain SDL program's frame that copies one full-window
//                                      picture (RGBA32, as pictures were once uploaded) and
//                                      presents, FRAMES times, for callgrind: the naive engine
//                                      that redraws the whole window every frame
//   draw_bench --screens               the screens it draws
#include "bench_common.h"
#include "bench_screens.h"
#include "desktop_game.h"
#include "desktop_host.h"
#include "sdl_audio.h"
#include "sdl_platform.h"
#include "sdl_renderer.h"
#include "sdl_window.h"

#include <engine/backend/render_backend.h>
#include <engine/engine.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The screens worth drawing: every kind of picture the game shows, and the heaviest one last.
constexpr const char* kDrawScreens[] = {"menu",       "left_room",  "middle_room", "right_room", "left_room_mid_game",
                                        "closeup_11", "closeup_15", "closeup_17",  "finale"};

// Passes every quad on to the engine's renderer and keeps a copy of the frame's quads.
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        const engine::Texture* texture;
        engine::AffineTransform toWindow;
        int opacity;
    };

    // Without an inner renderer it only records.
    explicit RecordingRenderer(engine::Renderer* inner) : inner_(inner) {}
    void beginFrame(engine::Size windowPoints, bool clear) override {
        quads.clear();
        windowPoints_ = windowPoints;
        clear_ = clear;
        if (inner_) inner_->beginFrame(windowPoints, clear);
    }
    void drawTexture(const engine::Texture& texture, const engine::AffineTransform& toWindow, int opacity) override {
        quads.push_back({&texture, toWindow, opacity});
        if (inner_) inner_->drawTexture(texture, toWindow, opacity);
    }
    void endFrame() override {
        if (inner_) inner_->endFrame();
    }
    bool screenshot(const std::string& path, std::string& error) override {
        return inner_ && inner_->screenshot(path, error);
    }

    engine::Size windowPoints() const { return windowPoints_; }
    bool cleared() const { return clear_; }
    std::vector<Quad> quads;

private:
    engine::Renderer* inner_;
    engine::Size windowPoints_;
    bool clear_ = true;
};

// Geometry and Direct replay what the engine draws; Everything replays every visible quad of the
// scene, blended, after a clear: what drawing a frame cost before the engine left out what is
// hidden and stopped blending opaque pictures.
enum class Plain { Geometry, Direct, Everything };

// Every quad of the scene that shows, in drawing order, hidden or not.
void RecordWholeScene(engine::Node& node, const engine::AffineTransform& parentToWindow, RecordingRenderer& out) {
    if (!node.isVisible()) return;
    const engine::AffineTransform toWindow = parentToWindow.then(node.toParentTransform());
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        RecordWholeScene(*children[i], toWindow, out);
    node.draw(out, toWindow);
    for (; i < children.size(); ++i)
        RecordWholeScene(*children[i], toWindow, out);
}

// Plain SDL: the captured quads as ready-made triangles, or rectangles where they can be.
class Baseline {
public:
    Baseline(SDL_Renderer* renderer, const RecordingRenderer& recording, Plain kind)
        : renderer_(renderer), clear_(recording.cleared() || kind == Plain::Everything) {
        int pixelsW = 0, pixelsH = 0;
        SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
        const engine::Size points = recording.windowPoints();
        const float sx = static_cast<float>(pixelsW) / points.width, sy = static_cast<float>(pixelsH) / points.height;
        auto toPixels = [&](engine::Vec2 p) { return SDL_FPoint{p.x * sx, (points.height - p.y) * sy}; };
        for (const RecordingRenderer::Quad& q : recording.quads) {
            if (q.opacity <= 0) continue; // nothing to see, and the engine's renderer skips it too
            Quad& quad = quads_.emplace_back();
            quad.alpha = static_cast<Uint8>(std::min(q.opacity, 255));

            const float w = static_cast<float>(q.texture->width), h = static_cast<float>(q.texture->height);
            const engine::AffineTransform& t = q.toWindow;
            constexpr float kFlat = 1e-6f;
            quad.rectangle = kind != Plain::Geometry && std::fabs(t.b) < kFlat && std::fabs(t.c) < kFlat;
            quad.texture = upload(*q.texture);
            if (quad.rectangle) {
                SDL_FPoint a = toPixels(t.apply({0, 0})), b = toPixels(t.apply({w, h}));
                quad.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                quad.flip = static_cast<SDL_RendererFlip>((t.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                          (t.d < 0 ? SDL_FLIP_VERTICAL : 0));
                // As the engine's renderer: opaque copies unblended, unless drawing as before.
                if (q.texture->opaque && quad.alpha == 255 && kind != Plain::Everything)
                    quad.blend = SDL_BLENDMODE_NONE;
                continue;
            }
            const engine::Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i)
                quad.vertices[i] = {toPixels(t.apply(corners[i])), {255, 255, 255, quad.alpha}, uv[i]};
        }
    }
    ~Baseline() {
        for (auto& [key, sdl] : textures_)
            SDL_DestroyTexture(sdl);
    }
    Baseline(const Baseline&) = delete;
    Baseline& operator=(const Baseline&) = delete;

    void draw(bool present = true) const {
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        if (clear_) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        for (const Quad& q : quads_) {
            if (q.rectangle) {
                SDL_SetTextureBlendMode(q.texture, q.blend);
                SDL_SetTextureAlphaMod(q.texture, q.alpha);
                if (q.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(renderer_, q.texture, nullptr, &q.rect);
                else
                    SDL_RenderCopyExF(renderer_, q.texture, nullptr, &q.rect, 0, nullptr, q.flip);
            } else {
                SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(q.texture, 255);
                SDL_RenderGeometry(renderer_, q.texture, q.vertices, 4, indices, 6);
            }
        }
        if (present) SDL_RenderPresent(renderer_);
    }
    std::size_t quadCount() const { return quads_.size(); }
    std::size_t rectangleCount() const {
        return static_cast<std::size_t>(
            std::count_if(quads_.begin(), quads_.end(), [](const Quad& q) { return q.rectangle; }));
    }

private:
    struct Quad {
        SDL_Texture* texture;
        Uint8 alpha;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool rectangle;
        SDL_FRect rect;
        SDL_RendererFlip flip;
        SDL_Vertex vertices[4];
    };

    SDL_Texture* upload(const engine::Texture& texture) {
        auto it = textures_.find(&texture);
        if (it != textures_.end()) return it->second;
        SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width,
                                             texture.height);
        SDL_UpdateTexture(sdl, nullptr, engine::Engine::get().textures().pixels(texture).data(), texture.width * 4);
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        textures_.emplace(&texture, sdl);
        return sdl;
    }

    SDL_Renderer* renderer_;
    bool clear_;
    std::vector<Quad> quads_;
    std::map<const engine::Texture*, SDL_Texture*> textures_;
};

void SetRenderer(engine::Renderer* renderer) {
    engine::Backends backends = engine::Engine::get().backends();
    backends.renderer = renderer;
    engine::Engine::get().installBackends(backends);
}

// The desktop game at one screen, its last frame captured and its baseline ready.
class DrawSetup {
public:
    explicit DrawSetup(const bench::Screen& screen) {
        platform_ = bench::LaunchDesktopGame("draw_bench");
        // Getting there draws nothing: only the frames measured are drawn.
        SetRenderer(nullptr);
        quorvane::DesktopHost host(*platform_);
        screen.enter(host);
        recording_ = std::make_unique<RecordingRenderer>(&platform_->renderer());
        SetRenderer(recording_.get());
        engine::Engine::get().drawScene(); // also uploads every picture of the screen
        engine::Engine::get().drawScene(); // and knows which are opaque
        SetRenderer(&platform_->renderer());
        RecordingRenderer whole(nullptr);
        whole.beginFrame(recording_->windowPoints(), true);
        RecordWholeScene(*engine::Engine::get().runningScene(), {}, whole);
        geometry_ = std::make_unique<Baseline>(renderer(), *recording_, Plain::Geometry);
        direct_ = std::make_unique<Baseline>(renderer(), *recording_, Plain::Direct);
        everything_ = std::make_unique<Baseline>(renderer(), whole, Plain::Everything);
        geometry_->draw();
        direct_->draw();
        everything_->draw();
    }
    ~DrawSetup() {
        geometry_.reset();
        direct_.reset();
        everything_.reset();
        bench::EndGame();
    }

    SDL_Renderer* renderer() const { return platform_->window().renderContext()->renderer; }
    engine::SdlRenderer& sdlRenderer() const { return platform_->renderer(); }
    void drawEngine() const { engine::Engine::get().drawScene(); }
    const Baseline& baseline(Plain kind) const {
        return kind == Plain::Geometry ? *geometry_ : kind == Plain::Direct ? *direct_ : *everything_;
    }

    // The share of pixels where a baseline's frame equals the engine's, each channel within 1.
    double samePixels(Plain kind) {
        std::vector<std::uint8_t> ours, plain;
        int w = 0, h = 0;
        std::string error;
        if (!platform_->renderer().readFrame(ours, w, h, error)) return 0;
        baseline(kind).draw(false);
        plain.assign(ours.size(), 0);
        SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, plain.data(), w * 4);
        SDL_RenderPresent(renderer());
        std::size_t same = 0, pixels = ours.size() / 4;
        for (std::size_t i = 0; i < pixels; ++i) {
            bool equal = true;
            for (int c = 0; c < 3; ++c)
                equal = equal && std::abs(ours[i * 4 + c] - plain[i * 4 + c]) <= 1;
            same += equal;
        }
        return pixels ? static_cast<double>(same) / static_cast<double>(pixels) : 0;
    }

private:
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<RecordingRenderer> recording_;
    std::unique_ptr<Baseline> geometry_, direct_, everything_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F> double Seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Rows(int frames) {
    for (const char* name : kDrawScreens) {
        const bench::Screen* screen = bench::FindScreen(name);
        DrawSetup setup(*screen);
        // Frames taken in turn see the same machine: another process's load falls on all alike.
        // The engine and the direct baseline swap places every frame, so that neither always
        // follows the other into warm caches; the slow geometry baseline goes on its own.
        std::vector<double> times[3];
        for (int i = 0; i < frames; ++i) {
            if (i % 2 == 0) times[0].push_back(Seconds([&] { setup.drawEngine(); }));
            times[1].push_back(Seconds([&] { setup.baseline(Plain::Direct).draw(); }));
            if (i % 2 == 1) times[0].push_back(Seconds([&] { setup.drawEngine(); }));
        }
        for (int i = 0; i < std::max(5, frames / 4); ++i)
            times[2].push_back(Seconds([&] { setup.baseline(Plain::Geometry).draw(); }));
        const double ours = Median(times[0]), direct = Median(times[1]), geometry = Median(times[2]);
        const std::string row = "draw " + std::string(name);
        const std::string measure = bench::Format(" time (median of %zu)", times[0].size());
        bench::PrintRow(row, "engine / direct baseline" + measure,
                        bench::Format("%.3f (%s / %s)", ours / direct, bench::Duration(ours).c_str(),
                                      bench::Duration(direct).c_str()),
                        "<= 1.10", bench::YesNo(ours / direct <= 1.10));
        bench::PrintRow(row, bench::Format("engine / geometry baseline time (median of %zu)", times[2].size()),
                        bench::Format("%.3f (%s / %s)", ours / geometry, bench::Duration(ours).c_str(),
                                      bench::Duration(geometry).c_str()),
                        "<= 1.10", bench::YesNo(ours / geometry <= 1.10));
        const Baseline& plain = setup.baseline(Plain::Direct);
        bench::PrintRow(row, "quads (rectangles); pixels as engine's: direct, geometry",
                        bench::Format("%zu (%zu); %.2f%%, %.2f%%", plain.quadCount(), plain.rectangleCount(),
                                      setup.samePixels(Plain::Direct) * 100, setup.samePixels(Plain::Geometry) * 100),
                        "-", "-");
    }
    return 0;
}

int Drive(const char* name, const char* how, int frames) {
    const bench::Screen* screen = bench::FindScreen(name);
    // The engine's way with the software renderer's layer of still quads left out.
    const bool noLayer = std::strcmp(how, "engine-nolayer") == 0;
    const bool engineWay = noLayer || std::strcmp(how, "engine") == 0;
    const bool geometry = std::strcmp(how, "geometry") == 0;
    const bool everything = std::strcmp(how, "everything") == 0;
    if (!screen || (!engineWay && !geometry && !everything && std::strcmp(how, "direct") != 0)) {
        std::fprintf(stderr, "draw_bench: --drive SCREEN engine|engine-nolayer|geometry|direct|everything FRAMES\n");
        return 2;
    }
    // Left standing: the two runs callgrind compares must differ only by their frames.
    auto* setup = new DrawSetup(*screen);
    if (noLayer) setup->sdlRenderer().setLayers(false);
    if (engineWay) {
        bench::MeasuredFrames(
            frames, [](void* s) { static_cast<DrawSetup*>(s)->drawEngine(); }, setup);
    } else {
        const Baseline* plain = &setup->baseline(geometry     ? Plain::Geometry
                                                 : everything ? Plain::Everything
                                                              : Plain::Direct);
        bench::MeasuredFrames(
            frames, [](void* b) { static_cast<const Baseline*>(b)->draw(); }, const_cast<Baseline*>(plain));
    }
    std::fflush(stdout);
    std::_Exit(0);
}

int Stand(const char* name, int frames) {
    const bench::Screen* screen = bench::FindScreen(name);
    if (!screen) {
        std::fprintf(stderr, "draw_bench: no screen \"%s\"\n", name);
        return 2;
    }
    // Left standing: the two runs callgrind compares must differ only by their frames.
    auto* platform = bench::LaunchDesktopGame("draw_bench").release();
    auto* host = new quorvane::DesktopHost(*platform);
    screen->enter(*host);
    // Frames run back to back here, far faster than the worker decodes: every picture is in first,
    // and the screen drawn, so that the frames measured are those of a screen that shows.
    engine::Engine::get().textures().finishDecoding();
    bench::StepFrames(*host, 120);
    engine::Engine::get().textures().finishDecoding();
    bench::StepFrames(*host, 60);
    bench::MeasuredFrames(
        frames, [](void* h) { static_cast<quorvane::DesktopHost*>(h)->stepFrame(); }, host);
    std::fflush(stdout);
    std::_Exit(0);
}

int Naive(int frames) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    // A picture the window's size, its pixels made here: what it shows does not change the cost.
    std::vector<std::uint32_t> pixels(1024 * 768);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0xff000000u;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1024, 768);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 1024 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    struct Context {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    } context{renderer, texture};
    bench::MeasuredFrames(
        frames,
        [](void* c) {
            auto* ctx = static_cast<Context*>(c);
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            SDL_RenderCopy(ctx->renderer, ctx->texture, nullptr, nullptr);
            SDL_RenderPresent(ctx->renderer);
        },
        &context);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    // Drawing without a display, and sound that goes nowhere, unless the caller says otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 2 && std::strcmp(argv[1], "--screens") == 0) {
        for (const char* name : kDrawScreens)
            std::printf("%s\n", name);
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--drive") == 0) return Drive(argv[2], argv[3], std::atoi(argv[4]));
    if (argc >= 4 && std::strcmp(argv[1], "--stand") == 0) return Stand(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "--naive") == 0) return Naive(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--rows") == 0) {
        int frames = 60;
        if (argc >= 4 && std::strcmp(argv[2], "--frames") == 0) frames = std::max(1, std::atoi(argv[3]));
        return Rows(frames);
    }
    std::fprintf(stderr,
                 "usage: draw_bench --rows [--frames N] | --drive SCREEN engine|geometry|direct|everything FRAMES | "
                 "--screens\n");
    return 2;
}
