#pragma once
// Counts installations and launches with one statistics ping per run, and on
// the first launch schedules the three timed new-vehicle notifications.
// Carries the scene's edition flag `isPaidAppVersion`, read by the menu.
//
// The ping goes to `statsAddress` (scene data; an https address ending in
// "/", or http to 127.0.0.1 for a local server; left empty where no server
// is configured) + "heli/version.php"; the
// game id is escaped into the query. It runs on a WebRequest and is waited
// for once per frame; a failure is reported through ShowInfo and dropped.
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace kv {

class STATZR_Manager : public ke::Component {
 public:
  static inline ke::Ref<STATZR_Manager> instance;
  std::string GameId = "kestovan";
  bool isDebug = false;
  int PubHz = -1;
  bool isPaidAppVersion = false;
  std::string statsAddress;
  // Bounds of the ping (not scene data).
  ke::WebRequest::Options requestOptions{10000, 20000, 64u << 10, 5};

  static constexpr const char* PREF_FIRST_LAUNCH = "FirstLaunchZR";
  static constexpr const char* CHANNEL_ID = "timed_vehicle_unlocks";

  void Awake() override;
  void OnDestroy() override;

  void SendStat(bool isNewPlayer);
  void SendNotif();
  void ShowInfo(const std::string& msg) const;
  // The ping's address, or empty when `statsAddress` is not a plain base.
  std::string StatUrl(bool isNewPlayer) const;
  const ke::WebRequest* request() const { return m_request.get(); }

  static void Reflect();

 private:
  ke::Coroutine RunStat(bool isNewPlayer);
  std::unique_ptr<ke::WebRequest> m_request;
};

}  // namespace kv
