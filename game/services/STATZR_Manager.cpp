/*
 * Chooses on Awake between a first launch and a repeat visit by a stored preference, and sends one
 * ping to match. The ping is a coroutine that builds its address, starts a web request held by the
 * component and waits for it, so a destroyed component can drop the request. A first launch also
 * schedules the notifications through the VornikCore bridge, on the channel Awake has just
 * created.
 */
#include "game/services/STATZR_Manager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "game/services/VornikCore.h"

namespace kv {

namespace {

// https, or plain http to this machine only (a local test server).
bool PlainBase(const std::string& a) {
  const bool https = a.compare(0, 8, "https://") == 0 && a.size() > 8;
  // The colon or slash is part of the match, so a longer host name starting with the same digits
  // is refused.
  const bool loopback = a.compare(0, 17, "http://127.0.0.1:") == 0 || a.compare(0, 17, "http://127.0.0.1/") == 0;
  if ((!https && !loopback) || a.back() != '/') return false;
  // A '?' or '#' in the base would turn the path appended by StatUrl into query or fragment text.
  // The bytes are read as unsigned, so those from 0x80 up do not fall under the 0x20 test.
  for (unsigned char c : a)
    if (c <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == '\\') return false;
  return true;
}

}  // namespace

void STATZR_Manager::Awake() {
  if (!instance) instance = this;
  // The group goes first because the channel refers to it by id.
  VornikCore::CreateNotificationGroup("new_vehicles", "New Vehicle Notifications");
  VornikCore::CreateNotificationChannel(CHANNEL_ID, "new_vehicles", "New Vehicle Notifications",
                                        "Sends a notification when a new vehicle has unlocked!", true, true, true);
  if (ke::Prefs::GetInt(PREF_FIRST_LAUNCH, 0) != 0) {
    SendStat(false);
    return;
  }
  // Marked before the ping, so a launch counts as new at most once.
  ke::Prefs::SetInt(PREF_FIRST_LAUNCH, 1);
  ke::Prefs::Save();
  SendStat(true);
  SendNotif();
}

void STATZR_Manager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
  m_request.reset();
}

std::string STATZR_Manager::StatUrl(bool isNewPlayer) const {
  if (!PlainBase(statsAddress)) return {};
  // The default GameId on a first launch gives the base followed by
  // "heli/version.php?do=new&type=kestovan".
  return statsAddress + "heli/version.php?do=" + (isNewPlayer ? "new" : "visit") +
         "&type=" + ke::WebRequest::EscapeURL(GameId);
}

void STATZR_Manager::SendStat(bool isNewPlayer) { StartCoroutine(RunStat(isNewPlayer)); }

ke::Coroutine STATZR_Manager::RunStat(bool isNewPlayer) {
  const std::string url = StatUrl(isNewPlayer);
  if (url.empty()) {
    ShowInfo("Error : no statistics address configured");
    co_return;
  }
  m_request = std::make_unique<ke::WebRequest>(url, requestOptions);
  m_request->Send();
  // OnDestroy empties the pointer, which also ends the wait; the test after it then leaves before
  // any result is read.
  co_await ke::WaitUntil([this] { return !m_request || m_request->isDone(); });
  if (!m_request) co_return;
  if (m_request->result() != ke::WebRequest::Result::Success)
    ShowInfo("Error : " + m_request->error());
  else
    ShowInfo(std::string("OK - NewPlayer : ") + (isNewPlayer ? "True" : "False"));
}

void STATZR_Manager::SendNotif() {
  struct Timed {
    int id;
    int after;
  };
  // Delays in seconds: 1, 6 and 12 days (518400 / 86400 = 6).
  static const Timed kTimed[] = {{1, 86400}, {2, 518400}, {3, 1036800}};
  // The same ids are cancelled before they are sent, so calling this again renews the schedule
  // from now.
  for (const Timed& t : kTimed) VornikCore::CancelNotification(t.id);
  for (const Timed& t : kTimed)
    VornikCore::SendNotification(t.id, CHANNEL_ID, "New Kestovan Vehicle!", "A new fantastic vehicle is available!",
                                 t.after, "notification_icon_small", "", true);
}

void STATZR_Manager::ShowInfo(const std::string& msg) const {
  if (isDebug) ke::Log::Info("STATZR_Manager " + msg);
}

void STATZR_Manager::Reflect() {
  ke::Registry::Class<STATZR_Manager, ke::Component>("STATZR_Manager")
      .Field("GameId", &STATZR_Manager::GameId)
      .Field("isDebug", &STATZR_Manager::isDebug)
      .Field("PubHz", &STATZR_Manager::PubHz)
      .Field("isPaidAppVersion", &STATZR_Manager::isPaidAppVersion)
      .Field("statsAddress", &STATZR_Manager::statsAddress)
      .Method("SendNotif", &STATZR_Manager::SendNotif);
}

}  // namespace kv
