/*
 * Keeps a gift's state in saved preferences and mirrors it on a marker with two looks. A gift is
 * one integer key named by UnlockID, and a second key, "gift-" plus that name, records the
 * hand-out. GiveNow writes the first key, then calls SetGiven, which switches the marker and
 * writes the record; OnEnable reads the record back and redraws through the same SetGiven. Both
 * writes depend on IsAllowedUnlockID accepting the name.
 */
#include "game/ui/GiftUI.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"

namespace kv {

using ke::Prefs;

namespace {

// Compared as whole names and case-sensitively: "coins" is refused, "coins2" passes this list.
constexpr std::array<std::string_view, 27> kOwnKeys = {"coins",
                                                       "rank",
                                                       "highrank",
                                                       "stars",
                                                       "character",
                                                       "lastrankshow",
                                                       "distancekm",
                                                       "flighttime",
                                                       "quality",
                                                       "lefthand",
                                                       "muteall",
                                                       "greenblood",
                                                       "lastposX",
                                                       "lastposY",
                                                       "lastposZ",
                                                       "findstars",
                                                       "rate_prompted",
                                                       "tutostart",
                                                       "checklowfps",
                                                       "adpersonalised",
                                                       "FirstLaunchQuality",
                                                       "secfirstlaunch",
                                                       "RateMissionCompleted",
                                                       "TutoClickMain",
                                                       "TutoRank",
                                                       "TutoNext",
                                                       "TutoUnlock"};
// The count must match the entries. A count set too high leaves an empty view at the end, and an
// empty prefix matches every id, so every gift would be refused.
constexpr std::array<std::string_view, 7> kOwnPrefixes = {"mission_", "star-", "gift-",          "ads-",
                                                          "admob_",   "Tuto",  "personalisation"};

}  // namespace

bool GiftUI::IsAllowedUnlockID(const std::string& id) {
  if (id.empty()) return false;
  for (std::string_view k : kOwnKeys)
    if (id == k) return false;
  // substr cuts at the end of a short id, so an id shorter than the prefix just compares unequal:
  // "star-7" is refused here, "star" is not.
  for (std::string_view p : kOwnPrefixes)
    if (std::string_view(id).substr(0, p.size()) == p) return false;
  return id != "mature_user";
}

bool GiftUI::HandedOut() const { return Prefs::GetInt("gift-" + UnlockID, 0) != 0; }

void GiftUI::OnEnable() {
  // A snapshot taken on enabling; HandedOut reads the stored value afresh each time.
  AlreadyGiven = Prefs::GetInt("gift-" + UnlockID, 0);
  SetGiven(AlreadyGiven == 1);
}

void GiftUI::SetGiven(bool yes) {
  if (GiftOKGO) GiftOKGO->SetActive(yes);
  if (GiftKOGO) GiftKOGO->SetActive(!yes);
  if (ke::Image* img = GetComponent<ke::Image>())
    img->color = yes ? ke::Color(137.0f / 255.0f, 250.0f / 255.0f, 60.0f / 255.0f, 1.0f) : ke::Color::white();
  // The HandedOut test keeps a redraw from OnEnable from writing and saving again. Called directly
  // with true, this records the hand-out but leaves the gift's own key alone.
  if (yes && !HandedOut() && IsAllowedUnlockID(UnlockID)) {
    Prefs::SetInt("gift-" + UnlockID, 1);
    Prefs::Save();
  }
}

bool GiftUI::GiveNow() {
  if (!IsAllowedUnlockID(UnlockID)) {
    ke::Log::Error("GiftUI.GiveNow - gift \"" + UnlockID + "\" on " + gameObject->name +
                   " names a key of the game's own progress; refused");
    return false;
  }
  // The gift is saved before its record. If the game stops between the two saves, the gift is kept
  // and can be given again, which only writes the same 1.
  Prefs::SetInt(UnlockID, 1);
  Prefs::Save();
  SetGiven(true);
  return true;
}

void GiftUI::Reflect() {
  ke::Registry::Class<GiftUI, ke::Component>("GiftUI")
      .Field("AlreadyGiven", &GiftUI::AlreadyGiven)
      .Field("UnlockID", &GiftUI::UnlockID)
      .Field("GiftOKGO", &GiftUI::GiftOKGO)
      .Field("GiftKOGO", &GiftUI::GiftKOGO)
      .Method("SetGiven", &GiftUI::SetGiven);
}

}  // namespace kv
