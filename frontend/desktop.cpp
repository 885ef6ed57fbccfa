// The desktop frame loop. Each frame:
//   window events -> keyboard, mouse and gamepad into the engine's input and driving record;
//   the caller's per-frame hook (scripts, the recorder) runs;
//   engine.Frame(frame time) runs the game, and its render step draws the 3D scene and the interface;
//   a due screenshot is saved; the frame is shown; the mixer learns which sources play.
#include "frontend/desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "frontend/audio_mixer.h"
#include "frontend/control_bindings.h"
#include "frontend/controls_page.h"
#include "frontend/desktop_backend.h"
#include "frontend/desktop_input.h"
#include "frontend/frame_buffer.h"
#include "frontend/letterbox.h"
#include "frontend/pointer_router.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/ui_renderer.h"

// In sanitizer builds: D-Bus, X11 and the GL driver keep allocations for the life of the process;
// they are not ours to free. Weak, so a program can give its own list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libdbus\nleak:libGLX\nleak:libGL.so\nleak:libX11\nleak:libxcb\nleak:dri\nleak:libLLVM\n"
         "leak:libgallium\nleak:libEGL\nleak:libglapi\nleak:libSDL2\nleak:libfontconfig\nleak:libfreetype\n";
}

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// CPU seconds of every thread of the process (a software renderer draws on several).
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct FrameTimes {
  std::vector<double> total, logic, physics, render;
  // Inside rendering: the mirror and map images, the main view, the interface; then the swap.
  double offscreen = 0, mainView = 0, ui = 0, swap = 0, cpu = 0;
  long long quads = 0, uiDraws = 0, drawCalls = 0, offscreenDrawCalls = 0, triangles = 0, culled = 0;
  double textureKiB = 0;  // GPU memory of the scene's textures and targets at the last frame
  void Print(double wallSeconds) const {
    if (total.empty()) return;
    auto sum = [](const std::vector<double>& v) { double s = 0; for (double x : v) s += x; return s; };
    std::vector<double> sorted = total;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    double all = sum(total), lg = sum(logic), ph = sum(physics), rd = sum(render);
    double other = std::max(0.0, all - lg - ph - rd);
    char line[512];
    std::snprintf(line, sizeof line,
                  "fps-report: %zu frames, %.1f fps (median frame %.2f ms, %.1f fps); game logic %.0f%%, physics "
                  "%.0f%%, rendering %.0f%%, window and sound %.0f%%",
                  total.size(), double(total.size()) / std::max(wallSeconds, 1e-9), median * 1000, 1.0 / std::max(median, 1e-9),
                  100 * lg / all, 100 * ph / all, 100 * rd / all, 100 * other / all);
    // Logged only: the program prints log lines, so a second print would show each line twice.
    engine::Log(line);
    double n = double(total.size());
    std::snprintf(line, sizeof line,
                  "fps-report: per frame %.2f ms mirrors and map, %.2f ms main view, %.2f ms interface, %.2f ms "
                  "swap; %.1f ms CPU of all threads; %.0f interface quads in %.0f draws, %.0f draw calls (%.0f into mirrors and map), %.0f triangles, %.0f culled, %.0f KiB textures",
                  1000 * offscreen / n, 1000 * mainView / n, 1000 * ui / n, 1000 * swap / n, 1000 * cpu / n, quads / n, uiDraws / n, drawCalls / n,
                  offscreenDrawCalls / n, triangles / n, culled / n, textureKiB);
    engine::Log(line);
  }
};

// SDL stays initialised for the rest of the process once a window was asked for: closing the X11
// display unloads the GL driver, and a second window in the same process (tests, a restart of the
// loop) then pays for loading it again.
// The GL driver allocates and frees large blocks every frame. By default the C library hands the
// freed top of the heap (and each block past its mapping threshold) back to the kernel at once, and
// the next frame faults the same pages in again, zeroed: 6-7% of the game thread's time on a busy
// level. Keep them: the process holds its peak a while longer instead.
void KeepFreedMemory() {
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
  }();
  (void)once;
}

bool InitSdl() {
  static bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  return ok;
}

// The desktop's app pause: the window loses the focus or is minimised; its resume: it gets it back.
void NoteAppPause(engine::Engine& engine, const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: engine.SetApplicationPaused(true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationPaused(false); break;
    default: break;
  }
}

}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(w && *w)) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return InitSdl();
}

void ShowStartFailure(const std::string& title, const std::string& text) {
  if (!DisplayAvailable()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
    engine::LogWarning(std::string("Cannot show the start-up message in a window (") + SDL_GetError() + ")");
}

int RunDesktop(engine::Engine& engine, const DesktopOptions& options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!InitSdl()) {
    engine::LogError(std::string("No window: the display could not be opened (") + SDL_GetError() + ")");
    return 1;
  }
  KeepFreedMemory();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Truck Cargo Driver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(options.width, 320), std::max(options.height, 180), flags);
  if (!window) {
    engine::LogError(std::string("No window: ") + SDL_GetError());
    return 1;
  }
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) {
    engine::LogError(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return 1;
  }
  const bool exactTime = !options.screenshotPath.empty() || options.fpsReport;
  const double fixedDt = options.fixedFrameTime > 0 ? options.fixedFrameTime : (exactTime ? 1.0 / 60 : 0);
  SDL_GL_SetSwapInterval(options.vsync && options.screenshotPath.empty() && !options.fpsReport ? 1 : 0);

  int status = 0;
  {
    SceneRenderer scene;
    UiRenderer ui;
    if (!scene.Init() || !ui.Init()) {
      engine::LogError("No window: the renderer's shaders did not build");
      status = 1;
    }
    auto previous = engine.app().backendPtr();
    auto backend = std::make_shared<DesktopBackend>(window, previous);
    engine.app().SetBackend(backend);
    if (options.fullScreen && !engine.app().fullScreen()) engine.app().SetFullScreen(true);
    if (!options.fullScreen && engine.app().fullScreen()) engine.app().SetFullScreen(false);
    {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      engine.app().NoteWindowSize(w, h);
    }
    engine.app().SetTouchScreen(SDL_GetNumTouchDevices() > 0);

    ControlBindings bindings;
    std::string controlsPath = options.controlsPath.empty() ? ControlBindings::DefaultPath() : options.controlsPath;
    bindings.Load(controlsPath);
    PointerRouter pointer(engine);
    DesktopInput input(engine, bindings, pointer);
    input.playScene = options.playSceneName;
    input.drivingScenes = options.drivingScenes;
    input.OpenControllers();
    input.onControlsPage = [&] { ControlsPage::Toggle(engine, bindings, input, controlsPath); };
    backend->showControls = [&] {
      if (!engine.FindObject(ControlsPage::kObjectName)) ControlsPage::Toggle(engine, bindings, input, controlsPath);
    };

    int loadToken = engine.AddSceneLoadedListener([&](const std::string&) {
      scene.ResetBatches();
      pointer.Reset();
      input.captureKey = nullptr;
    });

    AudioMixer mixer;
    if (options.sound && options.screenshotPath.empty()) mixer.Open();

    // The drawable's size as the frame began: a size change during the frame shows from the next.
    int frameW = 0, frameH = 0;
    FrameBuffer frame;
    const bool shooting = !options.screenshotPath.empty();
    FrameTimes times;
    double renderSeconds = 0;
    engine.SetRenderHook([&] {
      auto t = Clock::now();
      int dw = frameW, dh = frameH;
      Letterbox box = Letterbox::Fit(dw, dh);
      // Screenshots draw into a framebuffer of their own (see FrameBuffer); play draws straight to the
      // window, saving a full-frame copy each frame.
      if (shooting) frame.Begin(dw, dh);
      else glBindFramebuffer(GL_FRAMEBUFFER, 0);
      scene.Render(engine, dw, dh, shooting);
      // Hand the scene to the driver's raster threads now, so they fill it while this thread draws the
      // interface, rather than all at the swap (Mesa's software renderer holds a frame until flushed).
      glFlush();
      auto uiStart = Clock::now();
      ui.Render(engine, box, dw, dh, pointer.pressedButton(), &scene);
      if (auto* f = input.focusedButton()) ui.RenderFocus(f->CanvasPosition(), f->size * f->CanvasScale(), box, dw, dh);
      if (input.cursorVisible()) ui.RenderCursor(input.cursor(), box, dw, dh);
      const RenderStats& st = scene.stats();
      times.ui += Since(uiStart);
      times.quads += ui.quads();
      times.uiDraws += ui.draws();
      times.offscreen += st.offscreenSeconds;
      times.mainView += std::chrono::duration<double>(uiStart - t).count() - st.offscreenSeconds;
      times.drawCalls += st.drawCalls;
      times.offscreenDrawCalls += st.offscreenDrawCalls;
      times.triangles += st.triangles;
      times.textureKiB = double(st.textureBytes) / 1024;
      times.culled += st.culled;
      renderSeconds += Since(t);
    });
    if (status == 0 && options.onStart) options.onStart();

    const double maxSeconds = options.maxSeconds;
    const double startTime = engine.time().time;
    bool shotDone = false;
    // The screenshot's clock: game time, but while the game's time stands still (the pause page stops
    // it) each frame counts its real length, so a paused game is still shot.
    double shotClock = engine.time().time;
    // A clock that still never gets there (a frame time of nearly 0): give up after plenty of frames.
    const int64_t shotFrameLimit =
        shooting ? int64_t(std::max(0.0, options.screenshotAt - shotClock) / std::max(fixedDt, 1e-3)) * 4 + 600 : 0;
    int64_t frames = 0;
    auto wallStart = Clock::now(), last = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    while (status == 0) {
      auto frameStart = Clock::now();
      SDL_Event e;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      Letterbox pointBox = Letterbox::Fit(ww, wh);
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          engine.app().Quit();
          continue;
        }
        if (options.pauseOnFocusLoss && !shooting) NoteAppPause(engine, e);
        input.HandleEvent(e, pointBox);
      }
      SDL_GL_GetDrawableSize(window, &frameW, &frameH);
      engine::ui::SetVisibleHalfSize(engine, pointBox.visibleHalfSize());
      if (engine.app().quitRequested() || backend->quitAsked()) break;
      double dt = fixedDt > 0 ? fixedDt : std::clamp(Since(last), 0.0, 0.1);
      last = Clock::now();
      input.UpdateControls(dt);
      if (options.perFrame) options.perFrame();

      double physicsBefore = engine.fixedStepSeconds;
      renderSeconds = 0;
      auto logicStart = Clock::now();
      const double gameBefore = engine.time().time;
      engine.Frame(dt);
      double frameSeconds = Since(logicStart);
      const double gameStep = engine.time().time - gameBefore;
      shotClock += gameStep > 0 ? gameStep : engine.time().unscaledDeltaTime;

      if (!options.screenshotPath.empty() && !shotDone && options.screenshotAt >= 0 &&
          shotClock + 1e-9 >= options.screenshotAt) {
        frame.BindForRead();
        status = SaveFramebufferPng(options.screenshotPath, frameW, frameH) ? 0 : 1;
        shotDone = true;
        break;
      }
      if (shooting) frame.Present(frameW, frameH);
      auto swapStart = Clock::now();
      SDL_GL_SwapWindow(window);
      times.swap += Since(swapStart);
      mixer.Update(engine);
      double physics = engine.fixedStepSeconds - physicsBefore;
      times.total.push_back(Since(frameStart));
      times.physics.push_back(physics);
      times.render.push_back(renderSeconds);
      times.logic.push_back(std::max(0.0, frameSeconds - physics - renderSeconds));
      if (engine.app().quitRequested()) break;
      if (maxSeconds > 0 && engine.time().time - startTime + 1e-9 >= maxSeconds) break;
      if (shooting && ++frames > shotFrameLimit) break;
    }
    times.cpu = ProcessCpuSeconds() - cpuStart;
    if (options.fpsReport) times.Print(Since(wallStart));
    engine.SetRenderHook(nullptr);
    engine.RemoveSceneLoadedListener(loadToken);
    engine.app().SetBackend(backend->next());
    if (!options.screenshotPath.empty() && !shotDone && status == 0) {
      engine::LogWarning("The screenshot time was not reached; no screenshot was saved");
      status = 1;
    }
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  return status;
}

}  // namespace frontend
