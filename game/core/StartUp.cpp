#include "game/core/StartUp.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "game/core/CosSinFast.h"

namespace kv {

using namespace ke;

namespace {

// A damaged store must not leave the game without culling distances or
// steering: out-of-range settings read as the nearest valid value. The
// stored value is left as it is; the owner of the setting rewrites it.
int32_t ReadClamped(const char* key, int defaultValue, int lo, int hi) {
  const int v = Prefs::GetInt(key, defaultValue);
  if (v >= lo && v <= hi) return v;
  const int held = v < lo ? lo : hi;
  Log::Error(std::string("Saved setting out of range - \"") + key + "\" is " + std::to_string(v) + ", using " +
             std::to_string(held));
  return held;
}

void CreateRunLongObject(const char* templateName) {
  GameObject* go = Instantiate(templateName);
  if (!go) return;  // the loader has logged why
  go->name = templateName;
}

}  // namespace

void StartUp::LoadSavedProgress() {
  Config::STARS = Prefs::GetInt("stars", 0);
  Config::COINS = Prefs::GetInt("coins", 0);
  Config::RANK = Prefs::GetInt("rank", 0);
  Config::HIGHESTRANK = Prefs::GetInt("highrank", 0);
  Config::CHARACTER = Prefs::GetInt("character", 0);
  Config::StatDistance = Prefs::GetFloat("distancekm", 0.0f);
  Config::StatTimeflight = Prefs::GetFloat("flighttime", 0.0f);
  Config::leftHand = Prefs::GetInt("lefthand", 1) != 0;
  Config::greenBlood = Prefs::GetInt("greenblood", 0) != 0;
  Config::AdPersonalised = Prefs::GetInt("adpersonalised", 0) != 0;
  Config::PadMode = ReadClamped("pad", 1, 0, 2);
  Config::Quality = ReadClamped("quality", 0, -1, 1);
  Config::muteAll = Prefs::GetInt("muteall", 0) != 0;
}

void StartUp::InitOncePerRun() {
  Screen::sleepTimeout = SleepTimeout::NeverSleep;
  Application::targetFrameRate = 50;
  Config::ScreenWidth = Screen::width();
  Config::ScreenHeight = Screen::height();
  Config::WidthRatio = float(Config::ScreenWidth) / 1280.0f;
  LoadSavedProgress();
  AudioListener::pause = Config::muteAll;
  CosSinFast::InitTab();
  CreateRunLongObject("ClicButton");
  CreateRunLongObject("ThirdParty");
  Config::isInitailzed = true;
}

void StartUp::Awake() {
  if (!Config::isInitailzed) InitOncePerRun();
  Config::SCENE = Scene;
  // The watchdog counts its dialogs in this key and stops after the second.
  Config::checkLowFps = Prefs::GetInt("checklowfps", 0) < 2;
}

void StartUp::Reflect() { Registry::Class<StartUp, Component>("StartUp").Field("Scene", &StartUp::Scene).RunsFirst(); }

}  // namespace kv
