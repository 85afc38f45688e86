#pragma once
// Starts the analytics and crash-report service and owns what its wrappers
// share: the installation's user id, the readiness flag, the queue of calls
// made before readiness and the two readiness events.
//
// Threads: the service answers its start-up check and the installation id on
// its worker threads; `isInitialised` is atomic and both events are raised on
// the main thread through the main-thread queue. The call queue takes calls
// from any thread and is drained on the main thread one frame after
// `OnFirebaseInitialised`. A call queued after that drain ended is handed to
// the main-thread queue instead, so none is stranded.
//
// No credential of the service is kept here: nothing secret is compiled in.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Component.h"
#include "engine/services/AnalyticsService.h"
#include "engine/time/Coroutine.h"
#include "game/services/ServiceEvent.h"

namespace kv {

class FirebaseAnalyticsManager;

class FirebaseManager : public ke::Component {
 public:
  static inline ke::Ref<FirebaseManager> instance;
  static inline ServiceEvent<> OnFirebaseInitialised;
  static inline ServiceEvent<> OnFirebaseInitialisationDone;

  // Scene settings.
  bool debugMode = false;
  std::string uniqueGameIdentifier = "unique_game_id";
  bool enableMessaging = true;  // the push wrapper is not built yet; nothing is added

  std::string persistantUserId;
  bool isFirstSession = false;
  std::atomic<bool> isInitialised{false};
  std::atomic<bool> hasInitCallbackBeenRan{false};
  ke::DateTime epochStart;
  ke::Ref<FirebaseAnalyticsManager> analyticsManager;

  ~FirebaseManager() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static bool IsInitialised() { return s_ready.load(); }
  static void AddToInitialiseQueue(std::function<void()> action);
  int64_t GetTimestamp() const;
  std::string GetPathFriendlyIdentifier() const;
  // The service's installation id, once it has arrived (worker thread).
  std::string InstanceId() const;

  // The lower-case 8-4-4-4-12 form the saved id must have.
  static bool IsGuidText(const std::string& text);
  static std::string NewGuid();

  static constexpr const char* PREF_USER_ID = "firebase_user_id";

  static void ResetForTests();
  static void Reflect();

 private:
  void OnDependencyStatus(ke::AnalyticsService::DependencyStatus status);
  void CallbackInitDone();
  void FirebaseInitialised();
  ke::Coroutine RunQueuedCalls();
  static bool TakeQueued(std::function<void()>& action);

  int m_readyToken = 0;
  mutable std::mutex m_idMutex;
  std::string m_instanceId;

  static inline std::atomic<bool> s_ready{false};
  static inline std::mutex s_queueMutex;
  static inline std::deque<std::function<void()>> s_functionQueue;
  static inline bool s_drained = false;  // guarded by s_queueMutex
};

}  // namespace kv
