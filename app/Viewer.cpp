/*
 * Runs the windowed game from start-up to exit. RunViewer registers the game's components, opens
 * the window with its GL context and ImGui, loads the scene and then loops. Each pass feeds SDL
 * events to ImGui first and then to ke::Input, steps the engine, draws the world and lays the
 * canvases and overlays over it through ImGui. The overlay helpers keep no state between frames:
 * the folded, help and hint-time values are locals of RunViewer. Window must outlive everything
 * that holds GL objects, and a screenshot must be read before the buffers swap.
 */
#include "app/Viewer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CanvasPainter.h"
#include "app/GlHeaders.h"
#include "app/PngWriter.h"
#include "app/SceneRenderer.h"
#include "app/ViewerLayout.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/VornikPlugin.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/GameRegistration.h"

namespace app {

namespace {

// The plug-in's system toasts, as a phone shows them: bottom centre, for
// their seconds of real time, newest lowest.
void ToastOverlay(float width, float height) {
  const double now = ke::Time::realtimeSinceStartup;
  float y = height - 60.0f;
  const auto& toasts = ke::VornikPlugin::Toasts();
  // Walking backwards puts the newest toast at the bottom and stacks older ones above it until
  // they run off the top. An expired toast is skipped before y moves, so it leaves no gap.
  for (auto it = toasts.rbegin(); it != toasts.rend() && y > 0.0f; ++it) {
    if (now > it->shownAt + double(it->seconds)) continue;
    const ImVec2 size = ImGui::CalcTextSize(it->message.c_str());
    const ImVec2 at((width - size.x) * 0.5f, y - size.y);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(at.x - 12, at.y - 8), ImVec2(at.x + size.x + 12, at.y + size.y + 8),
                      IM_COL32(40, 40, 40, 220), 12.0f);
    dl->AddText(at, IM_COL32(255, 255, 255, 255), it->message.c_str());
    // Each box reaches 8 px beyond its text above and below, so a step of text height plus 24
    // leaves 8 px between boxes. With 13 px text in a 720 px high window the text bottoms lie at
    // 660, 623, 586 and so on.
    y -= size.y + 24.0f;
  }
}

// Translates an SDL key symbol to the engine's code. Letters, digits and F1 to F12 are mapped by
// offset, so D is A + 3; this needs KeyCode to keep each of those runs consecutive and in order.
// Any key not listed gives None, which the event loop drops.
ke::KeyCode MapKey(SDL_Keycode k) {
  using ke::KeyCode;
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;  // the phone's back key
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the engine is given left 0, right 1,
// middle 2. Other buttons give -1, and the event loop ignores them.
int MouseButton(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? 0 : (b == SDL_BUTTON_RIGHT ? 1 : (b == SDL_BUTTON_MIDDLE ? 2 : -1));
}

// Owns the window, the GL context and the ImGui backends, so every return from RunViewer after its
// declaration cleans up. Teardown goes in reverse order of creation because the ImGui backend
// frees GL objects and needs the context alive. The destructor ends with SDL_Quit. The renderer
// and the painter are declared later and are therefore destroyed first, while the context still
// exists.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false;
  ~Window() {
    // The flag is set only after both backends are initialised; an early return before that must
    // not shut down an ImGui context that was never made.
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Reads the back buffer, so it has to run after the last draw of the frame and before the swap,
// which leaves that buffer's contents undefined. OpenGL delivers the bottom row first, and the
// pixels go to WritePng in that order. A 1280x720 shot takes 3,686,400 bytes.
bool Capture(const std::string& path, int w, int h) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  std::string err;
  if (!WritePng(path, w, h, pixels, err)) {
    std::fprintf(stderr, "kestovan: screenshot failed - %s\n", err.c_str());
    return false;
  }
  std::fprintf(stderr, "kestovan: screenshot written to %s (%dx%d)\n", path.c_str(), w, h);
  return true;
}

// The engine panel starts folded to its title bar; F2 folds and unfolds it.
void EnginePanel(int drawn, bool& folded, bool toggle) {
  ke::Scene* scene = ke::Engine::Get().activeScene();
  ImGui::SetNextWindowPos(ImVec2(layout::kEnginePanelFolded.x, layout::kEnginePanelFolded.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(layout::kEnginePanelFolded.w, 1e6f));
  // On the frame of an F2 press the opposite state is forced. On other frames the condition
  // applies only to the window's first use, so a fold made by clicking the title bar is not
  // overridden.
  ImGui::SetNextWindowCollapsed(toggle ? !folded : folded, toggle ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
  const bool open = ImGui::Begin("Engine (F2)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  // Reads the state back from ImGui, so that F2 and the start hint also follow folds made with the
  // mouse.
  folded = !open;
  if (open) {
    // The floor of 1 avoids dividing by zero while ImGui has no frame rate yet; 60 fps shows as
    // 16.67 ms.
    ImGui::Text("%.1f fps (%.2f ms)", ImGui::GetIO().Framerate, 1000.0f / std::max(1.0f, ImGui::GetIO().Framerate));
    ImGui::Text("scene: %s", scene ? scene->name.c_str() : "-");
    ImGui::Text("objects: %zu", scene ? scene->objectCount() : size_t(0));
    ImGui::Text("meshes drawn: %d", drawn);
    ImGui::Text("frame %d, time %.1f s, scale %.2f", ke::Time::frameCount, ke::Time::time, ke::Time::timeScale);
    ke::EventSystem* es = ke::EventSystem::current();
    ke::GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    ImGui::Text("selected: %s", sel ? sel->name.c_str() : "-");
  }
  // ImGui needs End after every Begin, even when Begin returned false for a folded window.
  ImGui::End();
}

// What the desktop keyboard and mouse do; the phone's touch controls stay on screen.
constexpr const char* kKeyMap[][2] = {
    {"W A S D / arrows", "walk; steer a vehicle (airplane: W/S pitch, A/D roll)"},
    {"R / Page Up", "throttle up (airplane), climb (helicopter)"},
    {"F / Page Down", "throttle down, descend"},
    {"Q / E", "helicopter: slide left / right"},
    {"G", "helicopter: engine on / off"},
    {"Space", "jump"},
    {"Escape", "back: pause, close a screen"},
    {"Mouse click", "press the on-screen buttons"},
    {"Mouse drag", "move a stick or slider; drag the view elsewhere"},
    {"F1", "show or hide this help"},
    {"F2", "fold or unfold the engine panel"},
};

// Centred through the 0.5 pivot, whatever size the table gives it. ImGui gets the address of the
// flag that F1 flips, so the close button in the title bar and the key work on the same state.
void HelpPanel(bool& shown, float width, float height) {
  if (!shown) return;
  ImGui::SetNextWindowPos(ImVec2(width * 0.5f, height * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (ImGui::Begin("Keys (F1 closes)", &shown,
                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove)) {
    if (ImGui::BeginTable("keys", 2)) {
      for (const auto& row : kKeyMap) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row[0]);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row[1]);
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();
}

// One line under the folded engine panel for the first seconds of play.
void StartHint(float shownFor) {
  if (shownFor > 12.0f) return;
  ImGui::GetForegroundDrawList()->AddText(ImVec2(layout::kStartHint.x, layout::kStartHint.y),
                                          IM_COL32(255, 255, 255, 230), "F1: keys and help    F2: engine panel");
}

}  // namespace

int RunViewer(const RunOptions& options) {
  ke::Engine::Reset();
  kv::RegisterAllGameComponents();
  // Checked before SDL starts, so a mistyped scene name ends with code 2 and no window flashes up.
  if (!ke::SceneLoader::SceneFileExists(options.scene)) {
    std::fprintf(stderr, "kestovan: unknown scene \"%s\"\n", options.scene.c_str());
    return 2;
  }

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "kestovan: cannot open a window - %s\n", SDL_GetError());
    return kNoDisplay;
  }
  Window w;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. The 3.3 core profile goes with the "#version 330" given to ImGui below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // 1280x720, or the whole screen when it is smaller (a small laptop, a
  // phone-shaped test display).
  int startW = 1280, startH = 720;
  // Each side is limited on its own: a 1024x768 desktop gives a 1024x720 window. If the query
  // fails or reports a zero size, 1280x720 stays.
  if (SDL_DisplayMode mode; SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    startW = std::min(startW, mode.w);
    startH = std::min(startH, mode.h);
  }
  w.window = SDL_CreateWindow(("Kestovan - " + options.scene).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              startW, startH, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w.window) {
    std::fprintf(stderr, "kestovan: cannot open a window - %s\n", SDL_GetError());
    return kNoDisplay;
  }
  w.gl = SDL_GL_CreateContext(w.window);
  if (!w.gl) {
    std::fprintf(stderr, "kestovan: no OpenGL 3.3 context - %s\n", SDL_GetError());
    return kNoDisplay;
  }
  SDL_GL_MakeCurrent(w.window, w.gl);
  const bool shooting = !options.screenshot.empty();
  SDL_GL_SetSwapInterval(shooting ? 0 : 1);  // the display's pace, unless shooting

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the player's files
  // The first font added is ImGui's default, so the panels use this one, and the larger font goes
  // to the canvas painter alone.
  io.Fonts->AddFontDefault();
  ImFont* uiFont = nullptr;
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Opened once just to see that it exists, because ImGui asserts on a font file it cannot load.
  // Without the file uiFont stays null and is passed to the painter as null.
  if (FILE* f = std::fopen(dejavu, "rb")) {
    std::fclose(f);
    uiFont = io.Fonts->AddFontFromFileTTF(dejavu, 32.0f);
  }
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(w.window, w.gl);
  ImGui_ImplOpenGL3_Init("#version 330");
  w.imgui = true;

  SceneRenderer scene;
  std::string err;
  if (!scene.Init(err)) {
    std::fprintf(stderr, "kestovan: %s\n", err.c_str());
    return 5;
  }
  CanvasPainter painter;
  painter.SetFont(uiFont);

  ke::Engine& engine = ke::Engine::Get();
  int width = 1280, height = 720;
  // The real size can differ from the one asked for. Camera and Screen get it before the scene
  // loads, so that code run by loading can already read it.
  SDL_GL_GetDrawableSize(w.window, &width, &height);
  ke::Camera::SetScreenSize(width, height);
  ke::Screen::SetResolution(width, height, false);
  int shownW = width, shownH = height;
  if (!engine.LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "kestovan: scene \"%s\" failed to load\n", options.scene.c_str());
    return 3;
  }
  std::fprintf(stderr, "kestovan: showing scene %s\n", options.scene.c_str());

  const bool limited = shooting || options.framesGiven;
  // A screenshot needs at least one pass, so zero frames becomes one; the engine step is then
  // skipped below and the picture shows the scene as loaded. Without a screenshot, a given count
  // of zero means no pass at all.
  const int frames = shooting ? std::max(1, options.frames) : options.frames;
  Uint64 last = SDL_GetPerformanceCounter();
  bool mouseToGame = false;  // the press began outside the debug windows
  bool running = true;
  bool helpShown = false, engineFolded = true, toggleEngine = false;
  float hintTime = 0.0f;
  int exitCode = 0;
  for (int frame = 0; running && (!limited || frame < frames); ++frame) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(w.window, &winW, &winH);
    SDL_GL_GetDrawableSize(w.window, &width, &height);
    const float sx = float(width) / float(std::max(1, winW)), sy = float(height) / float(std::max(1, winH));
    // Scales window coordinates to drawable pixels and flips y, since SDL counts down from the top
    // and the game counts up from the bottom. At 1280x720 with equal sizes, a click at (100, 20)
    // becomes (100, 700).
    auto toScreen = [&](int x, int y) { return glm::vec2(float(x) * sx, float(height) - float(y) * sy); };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      ImGui_ImplSDL2_ProcessEvent(&ev);
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // Only presses are withheld while ImGui has the keyboard. Releases still go through, so
          // a key pressed before a panel took the focus does not stay down in the game.
          // Auto-repeats are dropped, so a held key reports one press.
          if (ev.key.repeat || (io.WantCaptureKeyboard && ev.type == SDL_KEYDOWN)) break;
          if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F1) helpShown = !helpShown;
          if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F2) toggleEngine = true;
          if (ke::KeyCode k = MapKey(ev.key.keysym.sym); k != ke::KeyCode::None)
            ke::Input::OnKeyEvent(k, ev.type == SDL_KEYDOWN);
          break;
        case SDL_MOUSEMOTION: {
          const glm::vec2 p = toScreen(ev.motion.x, ev.motion.y);
          ke::Input::OnMouseMove(p.x, p.y);
          // Tests where the press began, not where the pointer is now, so a stick drag goes on
          // when it crosses a debug panel.
          if (mouseToGame && (ev.motion.state & SDL_BUTTON_LMASK)) ke::Input::InjectTouch(0, p, ke::TouchPhase::Moved);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const int b = MouseButton(ev.button.button);
          const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
          if (b < 0) break;
          // Releases are not filtered here, for the same reason as with keys: a button pressed
          // over the game and let go over a panel must still come up.
          if (down && io.WantCaptureMouse) break;  // a click on a debug panel
          const glm::vec2 p = toScreen(ev.button.x, ev.button.y);
          ke::Input::OnMouseMove(p.x, p.y);
          ke::Input::OnMouseButton(b, down);
          if (b == 0) {
            // The flag is set before Began is sent and cleared after Ended, so touch 0 gets both
            // ends of a press. A press that started on a panel leaves it false, and its release
            // sends no stray Ended.
            if (down) mouseToGame = true;
            if (mouseToGame) ke::Input::InjectTouch(0, p, down ? ke::TouchPhase::Began : ke::TouchPhase::Ended);
            if (!down) mouseToGame = false;
          }
          break;
        }
        default:
          break;
      }
    }
    if (width != shownW || height != shownH) {  // the window was resized
      shownW = width;
      shownH = height;
      ke::Camera::SetScreenSize(width, height);
      ke::Screen::SetResolution(width, height, ke::Screen::fullScreen());
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    // A two-second stall advances the game by just 0.1 s. Screenshot runs ignore the clock, so 50
    // frames at 0.02 reach one second of game time on a fast or slow machine.
    dt = shooting ? options.dt : std::clamp(dt, 0.001f, 0.1f);
    if (!(shooting && options.frames == 0)) engine.Frame(dt);
    if (engine.quitRequested) running = false;

    const int drawn = scene.Draw(width, height);
    // Both backends must begin their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies under all ImGui windows, so the game's canvases stay beneath the
    // panels, while toasts and the hint use the foreground list and lie above them.
    painter.Draw(ImGui::GetBackgroundDrawList(), float(height));
    EnginePanel(drawn, engineFolded, toggleEngine);
    // Cleared once the panel has used it; otherwise the panel would fold and unfold on every frame
    // after one press.
    toggleEngine = false;
    ToastOverlay(float(width), float(height));
    HelpPanel(helpShown, float(width), float(height));
    if (engineFolded) StartHint(hintTime);
    // Counts on while the panel is unfolded, so opening it at 5 s and folding it at 15 s brings no
    // hint back.
    hintTime += shooting ? options.dt : dt;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (shooting && frame == frames - 1 && !Capture(options.screenshot, width, height)) exitCode = 6;
    SDL_GL_SwapWindow(w.window);
  }
  // Sent while the engine and the window still exist; main shuts the engine down after this
  // returns.
  engine.SendApplicationQuit();
  return exitCode;
}

}  // namespace app
