// The rendering floor and the game measured against it in one run, so a busy shared machine moves
// both alike. The floor is the least a 3D frame of this size can cost on this machine's OpenGL: 2,000
// instanced, flat-shaded boxes with fog in one draw call, cleared and swapped, in a 1280 x 720
// window. The game's figure is the fps report of the busiest levels driven by the autopilot in a
// window of the same size; the ratio (game fps / floor fps) is the figure to keep.
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build-release/bench/render_floor_bench
//   xvfb-run -a -s "-screen 0 1280x720x24" build-release/bench/render_floor_bench   (all cores)
// Needs a display; TRUCKGAME names another game binary, FLOOR_SECONDS and LEVEL_SECONDS the lengths,
// FLOOR_SHOT a PNG file for the floor's last frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/math.h"
#include "engine/store.h"
#include "frontend/procedural_pictures.h"
#include "frontend/screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

double EnvSeconds(const char* name, double fallback) {
  const char* v = getenv(name);
  return v && atof(v) > 0 ? atof(v) : fallback;
}

// What the floor reached in this run; the level benchmarks divide by it.
double g_floorFps = 0;

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;  // centre, size
layout(location = 3) in vec3 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
out vec3 vColor;
out vec3 vView;
void main() {
  vec3 w = iPlace.xyz + aPos * iPlace.w;
  vView = uEye - w;
  vColor = iColor * (0.45 + 0.8 * max(dot(aNormal, -uSunDir), 0.0));
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";
const char* kFs = R"(#version 330 core
in vec3 vColor;
in vec3 vView;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
void main() {
  float f = clamp(exp(-dot(vView, vView) * uFogDensity * uFogDensity), 0.0, 1.0);
  frag = vec4(mix(uFogColor, vColor, f), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// A unit box, each face with its own four vertices so it shades flat.
void BoxMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      engine::Vec3 n(0), u(0), w(0);
      n[axis] = float(sign);
      u[(axis + 1) % 3] = 1;
      w[(axis + 2) % 3] = 1;
      unsigned base = unsigned(v.size() / 6);
      for (int k = 0; k < 4; ++k) {
        engine::Vec3 p = n * 0.5f + u * ((k & 1) ? 0.5f : -0.5f) + w * ((k & 2) ? 0.5f : -0.5f);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
      }
      if (sign > 0) idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
      else idx.insert(idx.end(), {base, base + 3, base + 1, base, base + 2, base + 3});  // outward on both sides
    }
}

void BM_Floor(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // a signal ends the program, not just the frame loop
  if (!getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const int width = 1280, height = 720;
  SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL);
  SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!gl) {
    state.SkipWithError("no OpenGL 3.3 context");
    if (win) SDL_DestroyWindow(win);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  GLuint prog = glCreateProgram();
  glAttachShader(prog, Compile(GL_VERTEX_SHADER, kVs));
  glAttachShader(prog, Compile(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(prog);
  std::vector<float> verts;
  std::vector<unsigned> idx;
  BoxMesh(verts, idx);
  // A frame like a level's: the first box is the ground under the whole view, the other 1,999 stand
  // 2 to 12 m tall over a field 300 m wide and 500 m deep ahead of the camera, as scenery beside a road.
  std::vector<float> inst = {0, -1000, 400, 2000, 0.3f, 0.5f, 0.25f};
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 1; i < 2000; ++i) {
    float size = 2 + 10 * rnd();
    // A clear lane 24 m wide down the middle, where the camera drives, as a road through the scenery.
    float x = (rnd() < 0.5f ? -1.f : 1.f) * (12 + size * 0.5f + rnd() * 140), z = rnd() * 500;
    inst.insert(inst.end(), {x, size * 0.5f, z, size, 0.3f + 0.5f * rnd(), 0.3f + 0.5f * rnd(), 0.3f + 0.4f * rnd()});
  }
  GLuint vao, vbo, ibo, ivbo;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ivbo);
  glBindBuffer(GL_ARRAY_BUFFER, ivbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(float)), inst.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(3, 1);
  glUseProgram(prog);
  glUniform3f(glGetUniformLocation(prog, "uSunDir"), 0.27f, -0.86f, 0.43f);
  glUniform3f(glGetUniformLocation(prog, "uFogColor"), 0.7f, 0.75f, 0.8f);
  glUniform1f(glGetUniformLocation(prog, "uFogDensity"), 0.004f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glViewport(0, 0, width, height);
  const GLint viewProjAt = glGetUniformLocation(prog, "uViewProj"), eyeAt = glGetUniformLocation(prog, "uEye");
  const double seconds = EnvSeconds("FLOOR_SECONDS", 10);
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    auto start = Clock::now(), last = start;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
      }
      // The camera drives slowly forward, low over the field, as a chase camera does.
      float t = float(frames.size()) / 60.f;
      engine::Vec3 eye(0, 6, -20 + t * 10);
      engine::Mat4 vp = glm::perspective(glm::radians(60.f), float(width) / height, 0.3f, 3000.f) *
                        glm::lookAt(eye, eye + engine::Vec3(0, -0.15f, 1), engine::Vec3(0, 1, 0));
      glUniformMatrix4fv(viewProjAt, 1, GL_FALSE, &vp[0][0]);
      glUniform3f(eyeAt, eye.x, eye.y, eye.z);
      glClearColor(0.7f, 0.75f, 0.8f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr, 2000);
      SDL_GL_SwapWindow(win);
      auto now = Clock::now();
      frames.push_back(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (const char* shot = getenv("FLOOR_SHOT")) {  // a PNG of the last frame, to see what is measured
      glReadBuffer(GL_FRONT);
      frontend::SaveFramebufferPng(shot, width, height);
    }
    g_floorFps = double(frames.size()) / wall;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["fps"] = g_floorFps;
  state.counters["median_frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteBuffers(1, &ivbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(prog);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(win);
}

// The game in its own process, as a player starts it: a returning player (no welcome pop-up) on a
// level driven by the autopilot, with the fps report.
void BM_Level(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  char dir[] = "/tmp/bench-floor-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string store = std::string(dir) + "/progress.db";
  engine::Store::Open(store)->SetString("IsGotWelcomeGift", "true");
  const char* bin = getenv("TRUCKGAME");
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", EnvSeconds("LEVEL_SECONDS", 20));
  // Every argument is ours (a number and a mkdtemp path): the shell sees nothing from outside. The seed
  // is fixed so that every run meets the same traffic.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + (bin ? bin : TRUCKGAME_BIN) +
                          "' --offline --fps-report --autopilot --level " + std::to_string(state.range(0)) +
                          " --max-seconds " + seconds + " --seed 12345 --store '" + store + "' 2>/dev/null";
  std::string summary, split;
  for (auto _ : state) {
    // A second try when the first brought no report (a window that could not open on a loaded machine).
    for (int attempt = 0; attempt < 2 && summary.empty(); ++attempt) {
      FILE* p = popen(cmd.c_str(), "r");
      if (!p) break;
      char line[1024];
      while (fgets(line, sizeof line, p)) {
        std::string s(line);
        if (s.rfind("fps-report: per frame", 0) == 0) split = s;
        else if (s.rfind("fps-report:", 0) == 0) summary = s;
      }
      pclose(p);
    }
  }
  std::filesystem::remove_all(dir);
  if (summary.empty()) {
    state.SkipWithError("no fps report from the game");
    return;
  }
  double fps = 0, median = 0;
  std::sscanf(summary.c_str(), "fps-report: %*d frames, %lf fps (median frame %lf ms", &fps, &median);
  auto after = [&](const char* what) {  // the number before `what` in the split line
    size_t at = split.find(what);
    if (at == std::string::npos) return 0.0;
    size_t start = split.rfind(' ', at - 2);
    return atof(split.c_str() + (start == std::string::npos ? 0 : start + 1));
  };
  state.counters["fps"] = fps;
  state.counters["median_frame_ms"] = median;
  state.counters["floor_ratio"] = g_floorFps > 0 ? fps / g_floorFps : 0;
  state.counters["draw_calls"] = after(" draw calls");
  state.counters["triangles"] = after(" triangles");
  state.counters["texture_kib"] = after(" KiB textures");
  state.counters["budget_half_floor"] = g_floorFps > 0 && fps / g_floorFps >= 0.5;
}

// Every material texture the worlds use, drawn in code as the renderer first asks for it (no display
// needed): the whole set must take less than 100 ms, as it is made while the first frame waits.
void BM_MaterialTextures(benchmark::State& state) {
  size_t bytes = 0;
  auto start = Clock::now();
  for (auto _ : state)
    for (const std::string& name : frontend::ProceduralPictures::MaterialNames()) {
      frontend::PixelImage img = frontend::ProceduralPictures::Texture(name);
      bytes += img.rgba.size();
      benchmark::DoNotOptimize(img.rgba.data());
    }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
  state.counters["textures"] = double(frontend::ProceduralPictures::MaterialNames().size());
  state.counters["set_ms"] = ms;
  state.counters["budget_100ms"] = ms < 100;
  benchmark::DoNotOptimize(bytes);
}

}  // namespace

// One long run each: the floor first, so the levels have it to divide by.
BENCHMARK(BM_MaterialTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level)->DenseRange(13, 15)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
