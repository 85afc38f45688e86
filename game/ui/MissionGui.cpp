/*
 * Drives the mission part of the heads-up display: a banner typed letter by letter, score labels,
 * a progress bar and a checklist. ActiveMission clears the parts and opens those the current
 * mission's kind needs; the setters then write straight into the widgets and skip missing ones.
 * Only the banner works over time: SetInstruction resets its counters and Update advances them
 * while isInstruction is set. ActiveMission hides the banner, so an instruction meant for a new
 * mission must be set after it.
 */
#include "game/ui/MissionGui.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"

namespace kv {

using MT = Config::MissionTypeEnum;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const ke::Ref<ke::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// What a mission kind shows besides the banner.
struct Layout {
  // LayoutOf fills these by position, so a change to their order must be carried into its return
  // lines.
  bool label1, label2, label3, checklist, progress, followMark;
};

// A kind without a case here gets all flags false, which leaves only the banner. A new mission
// kind therefore needs its own line to show labels, checklist or bar.
Layout LayoutOf(MT kind) {
  switch (kind) {
    case MT::Timeleft:
    case MT::Stars:
    case MT::CheckpointCar:
      return {true, false, false, false, false, false};
    case MT::ChecklistStar:
    case MT::ChecklistRings:
      return {true, false, false, true, false, false};
    case MT::ChecklistSatisfaction:
      return {false, false, false, true, true, false};
    case MT::BucketStar:
      return {false, true, true, false, true, false};
    case MT::ChecklistFollow:
      return {false, false, false, true, true, true};
    case MT::RazmotteStar:
    case MT::CarFollow:
    case MT::AirplaneFollow:
      return {false, false, false, false, true, false};
    case MT::DockerStar:
    case MT::TimeleftStar:
    case MT::Race:
    case MT::Rockets:
    case MT::Gangster:
      return {true, true, false, false, false, false};
    case MT::ReschSpeed:
      return {false, true, false, false, true, false};
  }
  return {};
}

}  // namespace

// Gives the text that is typed out, as a half-typed tag would show up as letters. "Land
// <color=red>now</color>" becomes "Land now". Only the four tags listed are removed, so a new
// colour in an instruction must be added here.
std::string MissionGui::WithoutColours(const std::string& msg) {
  std::string s = msg;
  for (const char* tag : {"</color>", "<color=orange>", "<color=lime>", "<color=red>"}) {
    const std::string t(tag);
    // After an erase the following text has moved up to p, so the search goes on from p and also
    // finds tags that touch each other.
    for (size_t p = s.find(t); p != std::string::npos; p = s.find(t, p)) s.erase(p, t.size());
  }
  return s;
}

void MissionGui::ActiveMission(bool yes) {
  gameObject->SetActive(yes);
  if (!yes) return;
  // Everything is hidden first, so no part of the previous mission's layout stays up. The two
  // other Seuil marks are only hidden here, not shown.
  for (auto* part : {&CanvasInstruction, &CanvasProgress, &CanvasChecklist, &SeuilStarFollow, &SeuilStarSatisfied,
                     &SeuilNearGround, &CanvasLabel, &CanvasLabel2, &CanvasLabel3})
    Show(*part, false);
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  MissionOne* mission = maps ? maps->CurrentMission.get() : nullptr;
  if (!mission) return;  // nothing running: only the banner may show
  const Layout l = LayoutOf(mission->Type);
  Show(CanvasLabel, l.label1);
  Show(CanvasLabel2, l.label2);
  Show(CanvasLabel3, l.label3);
  Show(CanvasChecklist, l.checklist);
  Show(CanvasProgress, l.progress);
  Show(SeuilStarFollow, l.followMark);
}

// Starts the banner from its first letter, replacing one still being typed. `time` counts from
// this call and includes `delay`: with 5 and 1, typing starts after 1 s and the banner closes once
// 5 s have passed. A time of 0 stands for kForever.
void MissionGui::SetInstruction(const std::string& msg, float time, float delay) {
  Show(CanvasInstruction, true);
  msgInstruction = msg;
  isInstruction = true;
  countTimeInstruction = 0.0f;
  countDelayInstruction = 0.0f;
  countLettreInstruction = 0;
  countTotalInstruction = time == 0.0f ? kForever : time;
  delayInstruction = delay;
  msgInstructionPur = WithoutColours(msg);
  if (ke::Text* t = InstructionText.get()) {
    // With the text aligned left, letters already typed stay in place as new ones join them.
    t->alignment = ke::TextAnchor::MiddleLeft;
    t->text.clear();
  }
}

void MissionGui::Update() {
  if (isInstruction) InstructionTypeWriter(ke::Time::deltaTime);
}

// The delay is tested before the total, so a banner whose delay outlasts
// its time stays up empty until the delay is over.
void MissionGui::InstructionTypeWriter(float dt) {
  // An empty message has nothing to type and its clock does not run, so its banner stays until
  // InstructionEnd or another SetInstruction.
  if (msgInstructionPur.empty()) return;
  if (countDelayInstruction < countTotalInstruction || countDelayInstruction < delayInstruction) {
    // One counter serves both the delay and the total time. It runs on after the delay while the
    // letters have their own clock, so a banner can close before its text is fully typed.
    countDelayInstruction += dt;
    if (countDelayInstruction < delayInstruction) return;
    if (countDelayInstruction > countTotalInstruction) {
      InstructionEnd();
      return;
    }
  }
  ke::AudioSource* sound = audioType.get();
  // The count goes one past the length so that the complete plain text is shown before the swap.
  // With three letters, counts 0 to 3 show the typed part and count 4 brings in the original
  // message with its colours.
  if (countLettreInstruction > int(msgInstructionPur.size())) {
    // The typing sound is stopped here, once the whole text is out; this branch then repeats each
    // frame until the time is over.
    if (sound && sound->isPlaying()) sound->Stop();
    SetText(InstructionText, msgInstruction);
    return;
  }
  countTimeInstruction += dt;
  SetText(InstructionText, msgInstructionPur.substr(0, size_t(countLettreInstruction)));
  // At most one letter is added per frame, so a low frame rate slows the typing.
  if (countTimeInstruction > kLetterTime) {
    // The remainder is kept rather than reset to zero, so the pace does not drift with the frame
    // length and a late letter is caught up in the next frames.
    countTimeInstruction -= kLetterTime;
    ++countLettreInstruction;
    if (sound && !sound->isPlaying()) sound->Play();
  }
}

// Leaves the text and counters as they are, since SetInstruction resets them for the next banner.
void MissionGui::InstructionEnd() {
  isInstruction = false;
  Show(CanvasInstruction, false);
}

void MissionGui::SetScore(const std::string& msg) { SetText(scoreTexte, msg); }
void MissionGui::SetScore2(const std::string& msg) { SetText(scoreTexte2, msg); }

// The value goes to the image unchanged, so callers pass the filled share and not a percentage.
void MissionGui::SetProgressBar(float v) {
  if (ke::Image* bar = progressBar.get()) bar->fillAmount = v;
}

void MissionGui::SetProgressBarLabel(const std::string& keyword) {
  // Red is the default gauge, restored on each call so that the blue of an earlier "water" does
  // not remain.
  if (ke::Image* back = progressBarJauge.get()) back->sprite = spriteJaugeRed;
  const std::pair<const char*, const std::string*> icons[] = {
      {"content", &spriteContent},         {"pascontent", &spritePasContent},
      {"distance", &spriteDistance},       {"pasdistance", &spritePasDistance},
      {"nearground", &spriteNearGround},   {"pasnearground", &spritePasNearGround},
      {"speed", &spriteSpeed},             {"water", &spriteWater},
  };
  // An unknown keyword matches no entry and leaves the old icon in place, though the gauge has
  // already turned red.
  for (const auto& [name, sprite] : icons) {
    if (keyword != name) continue;
    if (ke::Image* icon = progressBarLabel.get()) icon->sprite = *sprite;
    break;
  }
  // Water is the one keyword with its own gauge, and this must follow the red default to take
  // effect.
  if (keyword == "water")
    if (ke::Image* back = progressBarJauge.get()) back->sprite = spriteJaugeBlue;
}

// The word stays "OK" in both cases; only the colour tells them apart, green when met and white
// when not.
void MissionGui::SetLabel3(bool yes) {
  SetText(txtLabel3, yes ? "<color=lime>OK</color>" : "<color=white>OK</color>");
  if (ke::Image* icon = spriteLabel3.get()) icon->color = yes ? ke::Color(0, 1, 0, 1) : ke::Color(1, 1, 1, 1);
}

void MissionGui::SetNewCheck(const std::string& text) {
  ke::Animator* tick = checkAnim.get();
  if (tick) {
    // SetCheckAllOK switches the tick's object off, so it has to be on again before its state is
    // read.
    tick->gameObject->SetActive(true);
    // The state is read only when the animator is really running, which also fails under a hidden
    // parent. Uncheck is sent only from the Check state, so an item that was not ticked triggers
    // nothing.
    if (tick->isActiveAndEnabled() && tick->GetCurrentAnimatorStateInfo(0).IsName("Check")) tick->SetTrigger("Uncheck");
  }
  SetText(checkListTexte, text);
}

// Ticks the current item without changing its text; the next SetNewCheck clears the tick. The
// sound follows a quarter of a second later and belongs to the map controller, so without a
// controller the tick is silent.
void MissionGui::SetCheckOK() {
  if (ke::Animator* tick = checkAnim.get()) tick->SetTrigger("Check");
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get())
    if (ke::AudioSource* ok = maps->audioOK.get()) ok->PlayDelayed(0.25f);
}

void MissionGui::SetCheckAllOK() {
  ke::Animator* tick = checkAnim.get();
  // The trigger is sent while the tick's object is still active, before the last line switches it
  // off.
  if (tick) tick->SetTrigger("Uncheck");
  SetText(checkListTexte, "Checklist <color=lime>OK</color>");
  if (tick) tick->gameObject->SetActive(false);
}

// The typing counters are registered along with the widgets, but SetInstruction overwrites them,
// so values set earlier do not last past the next banner.
void MissionGui::Reflect() {
  ke::Registry::Class<MissionGui, ke::Component>("MissionGui")
      .Field("msgInstruction", &MissionGui::msgInstruction)
      .Field("msgInstructionPur", &MissionGui::msgInstructionPur)
      .Field("isInstruction", &MissionGui::isInstruction)
      .Field("countTotalInstruction", &MissionGui::countTotalInstruction)
      .Field("delayInstruction", &MissionGui::delayInstruction)
      .Field("InstructionText", &MissionGui::InstructionText)
      .Field("audioType", &MissionGui::audioType)
      .Field("CanvasInstruction", &MissionGui::CanvasInstruction)
      .Field("checkAnim", &MissionGui::checkAnim)
      .Field("checkListTexte", &MissionGui::checkListTexte)
      .Field("scoreTexte", &MissionGui::scoreTexte)
      .Field("scoreTexte2", &MissionGui::scoreTexte2)
      .Field("CanvasChecklist", &MissionGui::CanvasChecklist)
      .Field("CanvasLabel", &MissionGui::CanvasLabel)
      .Field("CanvasLabel2", &MissionGui::CanvasLabel2)
      .Field("CanvasProgress", &MissionGui::CanvasProgress)
      .Field("SeuilStarFollow", &MissionGui::SeuilStarFollow)
      .Field("SeuilStarSatisfied", &MissionGui::SeuilStarSatisfied)
      .Field("SeuilNearGround", &MissionGui::SeuilNearGround)
      .Field("progressBar", &MissionGui::progressBar)
      .Field("progressBarLabel", &MissionGui::progressBarLabel)
      .Field("progressBarJauge", &MissionGui::progressBarJauge)
      .Field("spriteContent", &MissionGui::spriteContent)
      .Field("spritePasContent", &MissionGui::spritePasContent)
      .Field("spriteDistance", &MissionGui::spriteDistance)
      .Field("spritePasDistance", &MissionGui::spritePasDistance)
      .Field("spriteNearGround", &MissionGui::spriteNearGround)
      .Field("spritePasNearGround", &MissionGui::spritePasNearGround)
      .Field("spriteSpeed", &MissionGui::spriteSpeed)
      .Field("spriteWater", &MissionGui::spriteWater)
      .Field("spriteJaugeRed", &MissionGui::spriteJaugeRed)
      .Field("spriteJaugeBlue", &MissionGui::spriteJaugeBlue)
      .Field("txtLabel3", &MissionGui::txtLabel3)
      .Field("CanvasLabel3", &MissionGui::CanvasLabel3)
      .Field("spriteLabel3", &MissionGui::spriteLabel3)
      .Field("countTimeInstruction", &MissionGui::countTimeInstruction)
      .Field("countDelayInstruction", &MissionGui::countDelayInstruction)
      .Field("countLettreInstruction", &MissionGui::countLettreInstruction)
      .Method("ActiveMission", &MissionGui::ActiveMission)
      .Method("InstructionEnd", &MissionGui::InstructionEnd)
      .Method("SetScore", &MissionGui::SetScore)
      .Method("SetScore2", &MissionGui::SetScore2)
      .Method("SetProgressBar", &MissionGui::SetProgressBar)
      .Method("SetProgressBarLabel", &MissionGui::SetProgressBarLabel)
      .Method("SetLabel3", &MissionGui::SetLabel3)
      .Method("SetNewCheck", &MissionGui::SetNewCheck)
      .Method("SetCheckOK", &MissionGui::SetCheckOK)
      .Method("SetCheckAllOK", &MissionGui::SetCheckAllOK);
}

}  // namespace kv
