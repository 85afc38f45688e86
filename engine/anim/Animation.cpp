/*
 * Plays named clips by moving a time value and calling methods at event times; no pose is computed
 * here. Clips come from scene data through FromJson or from code through AddClip, and live in one
 * list that every method searches by name. Play enables one clip and disables the others, then
 * Update passes the frame time to Advance, which moves enabled clips, fires their events and
 * applies the wrap mode.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ke {

// A new WrapMode value needs an entry in this table before scene data can use its name.
bool FromJson(WrapMode& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<WrapMode>(out, j,
                                {{"Default", WrapMode::Default},
                                 {"Once", WrapMode::Once},
                                 {"Loop", WrapMode::Loop},
                                 {"PingPong", WrapMode::PingPong},
                                 {"ClampForever", WrapMode::ClampForever}},
                                err);
}

bool FromJson(AnimationState& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  // Starts from defaults, so a reused object keeps no events or times from earlier data.
  out = AnimationState{};
  JsonObjectReader r(j, "", err);
  r.Req("name", out.name).Opt("length", out.length).Opt("speed", out.speed);
  if (r && r.Has("wrapMode") && !FromJson(out.wrapMode, j["wrapMode"], ctx, err)) return false;
  r.ForEachObject("events", [&](JsonObjectReader& er) {
    AnimationEventDef e;
    er.Req("method", e.method).Opt("time", e.time);
    // Each check runs only while the reader has no error, so the first failure is the one
    // reported.
    if (er && e.method.empty()) er.Fail("method", "empty");
    if (er && er.Has("arg") && !ReadMethodArg(er.value()["arg"], e.arg))
      er.Fail("arg", "expected a number, string or bool");
    if (er) out.events.push_back(std::move(e));
    return bool(er);
  });
  // Puts the clip name in front of the error, if it was read, to show which clip in the list is
  // bad.
  if (!r) {
    if (!out.name.empty()) err = out.name + ": " + err;
    return false;
  }
  return true;
}

// The clip's own mode wins, then the component's, then Once. A Default clip on a Loop component
// loops; if both are Default it plays once. The result is never Default.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
  const WrapMode w = s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode;
  return w == WrapMode::Default ? WrapMode::Once : w;
}

// Returns the first match when names repeat. The pointer goes into the clips vector, so adding or
// removing clips can invalidate it.
AnimationState* Animation::GetState(const std::string& name) {
  for (auto& s : clips)
    if (s.name == name) return &s;
  return nullptr;
}

// For a known name only length and mode change; its speed, time, events and playing flag stay.
void Animation::AddClip(const std::string& name, float length, WrapMode mode) {
  if (AnimationState* s = GetState(name)) {
    s->length = length;
    s->wrapMode = mode;
    return;
  }
  AnimationState s;
  s.name = name;
  s.length = length;
  s.wrapMode = mode;
  clips.push_back(s);
}

void Animation::PlayDefault() { Play(); }

// Uses the named default, else the first clip in the list. An empty list returns false without
// logging.
bool Animation::Play() { return clip.empty() ? (clips.empty() ? false : Play(clips.front().name)) : Play(clip); }

// The lookup comes first, so an unknown name leaves the running clip alone. A clip with negative
// speed starts at its end: length 2 and speed -1 begin at 2 and count down.
bool Animation::Play(const std::string& name) {
  AnimationState* s = GetState(name);
  if (!s) {
    Log::Error("animation clip not found", "\"" + name + "\" on " + (gameObject ? gameObject->name : std::string("?")));
    return false;
  }
  for (auto& o : clips)
    if (&o != s) o.enabled = false;
  // Playing the clip that is already running keeps its time, as the legacy player does.
  if (!s->enabled) s->time = s->speed < 0.0f ? s->length : 0.0f;
  s->enabled = true;
  return true;
}

// The fade length is ignored; the switch is immediate.
void Animation::CrossFade(const std::string& name, float) { Play(name); }

void Animation::Stop() {
  for (auto& s : clips) s.enabled = false, s.time = 0.0f;
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) s->enabled = false, s->time = 0.0f;
}

// Leaves the playing flag as it is, so a running clip goes on from 0.
void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

bool Animation::isPlaying() const {
  return std::any_of(clips.begin(), clips.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
  return std::any_of(clips.begin(), clips.end(), [&](const AnimationState& s) { return s.enabled && s.name == name; });
}

void Animation::Advance(float dt) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (!clips[i].enabled) continue;
    const float from = clips[i].time;
    // Looping clips are not wrapped back, so time keeps growing and its whole multiples of the
    // length count the passes.
    clips[i].time += dt * clips[i].speed;
    const float to = clips[i].time;
    const float len = clips[i].length;
    const WrapMode w = EffectiveWrap(clips[i]);
    const std::vector<AnimationEventDef> events = clips[i].events;  // a callback may edit the clip list
    for (const auto& e : events) {
      bool hit = false;
      if ((w == WrapMode::Loop || w == WrapMode::PingPong) && len > 0.0f) {
        // Tests the event once per pass touched by this step. With length 2, an event at 0.5 and a
        // step from 1.9 to 2.6, k runs 0 to 1 and the event matches at 2.5. The search ends at the
        // first match, so an event is called at most once per step.
        for (int k = std::max(0, int(std::floor(from / len))); k <= int(std::floor(to / len)) && !hit; ++k)
          hit = e.time + float(k) * len > from && e.time + float(k) * len <= to;
      } else {
        hit = e.time > from && e.time <= to;
      }
      if (hit) CallMethodOnObject(gameObject, e.method, e.arg);
    }
    // Event callbacks may have shortened or reallocated the list, so the index is checked and the
    // reference taken only now.
    if (i >= clips.size()) break;
    AnimationState& s = clips[i];
    if (w == WrapMode::Once && (s.time >= len || s.time < 0.0f)) {
      s.enabled = false;
      s.time = 0.0f;
    } else if (w == WrapMode::ClampForever) {
      // The clip stays enabled and is held at its end. The inner max keeps the bounds in order if
      // the length is negative.
      s.time = std::clamp(s.time, 0.0f, std::max(0.0f, len));
    }
  }
}

// A default clip still marked as playing carries on from its time, because Play does not restart
// it.
void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::Update() { Advance(Time::deltaTime); }

// The cast picks the Stop overload without arguments; PlayDefault does the same job for the
// overloaded Play.
void Animation::Reflect() {
  Registry::Class<Animation, Component>("Animation")
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Field("clips", &Animation::clips)
      .Method("Play", &Animation::PlayDefault)
      .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace ke
