/*
 * Brings the analytics service up and releases the calls that waited for it. Awake settles the
 * instance and the user id and subscribes the wrapper ahead of the manager; Start then launches
 * the dependency check, whose answer reaches OnDependencyStatus on a worker. Success sets the
 * ready flag and queues OnFirebaseInitialised, whose handler starts the coroutine that empties the
 * queue. Failure raises only OnFirebaseInitialisationDone, and the waiting calls stay queued.
 */
#include "game/services/FirebaseManager.h"

#include <exception>
#include <random>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/services/FirebaseAnalyticsManager.h"

namespace kv {

using ke::AnalyticsService;
using Status = ke::AnalyticsService::DependencyStatus;

// The join also settles `isInitialised`, which a worker may still be about to set, before it is
// read below.
FirebaseManager::~FirebaseManager() {
  // The service's workers call back into this manager: none may outlive it.
  AnalyticsService::JoinWorkers();
  if (isInitialised) s_ready = false;  // only the instance ever gets ready
}

// Checks the shape only, not the version or variant digits. Upper-case hex is refused, so an id
// saved that way is replaced by a new one.
bool FirebaseManager::IsGuidText(const std::string& t) {
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::string FirebaseManager::NewGuid() {
  std::random_device rd;
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string g;
  for (int i = 0; i < 32; ++i) {
    // `i` counts hex digits, not characters: hyphens before digits 8, 12, 16 and 20 land at text
    // positions 8, 13, 18 and 23, where IsGuidText expects them.
    if (i == 8 || i == 12 || i == 16 || i == 20) g.push_back('-');
    int nibble = int(gen() & 15);
    if (i == 12) nibble = 4;                 // random GUID (version 4)
    // Keeps the two low bits and sets the top bit, giving 8, 9, a or b: a drawn 14 has low bits 2
    // and becomes 10, written "a".
    if (i == 16) nibble = 8 | (nibble & 3);  // RFC 4122 variant
    g.push_back(hex[nibble]);
  }
  return g;
}

void FirebaseManager::Awake() {
  if (!instance) instance = this;
  epochStart = ke::DateTime{};

  const std::string saved = ke::Prefs::GetString(PREF_USER_ID, "");
  // The key is tested apart from the text so that a first launch, with no key, passes silently
  // while a damaged id is logged. Both count as a first session.
  if (ke::Prefs::HasKey(PREF_USER_ID) && IsGuidText(saved)) {
    persistantUserId = saved;
  } else {
    if (ke::Prefs::HasKey(PREF_USER_ID))
      ke::Log::Error("Saved analytics user id unreadable", "\"" + std::string(PREF_USER_ID) + "\", making a new one");
    isFirstSession = true;
    persistantUserId = NewGuid();
    ke::Prefs::SetString(PREF_USER_ID, persistantUserId);
    // Saved at once: a run that ends before the next save must not hand out
    // a second id for the same installation.
    ke::Prefs::Save();
  }

  FirebaseAnalyticsManager* analytics = GetComponent<FirebaseAnalyticsManager>();
  if (!analytics) analytics = gameObject->AddComponent<FirebaseAnalyticsManager>();
  analyticsManager = analytics;
  // The wrapper answers readiness before the manager drains the queue.
  if (analytics) analytics->SubscribeToReadiness();
  // Only the instance subscribes, so a later copy never starts a second drain.
  if (instance.get() == this && !m_readyToken)
    m_readyToken = OnFirebaseInitialised.Add([this] { FirebaseInitialised(); });
}

void FirebaseManager::Start() {
  if (instance.get() != this) return;  // a later copy stays idle
  AnalyticsService::SetLogLevel(debugMode);
  bool started = false;
  try {
    started = AnalyticsService::CheckAndFixDependenciesAsync([this](Status s) { OnDependencyStatus(s); });
  } catch (const std::exception& e) {
    ke::Log::Error("Analytics service failed to start", e.what());
    // The done event is raised on failure too, so whoever waits for start-up to end is not left
    // waiting.
    CallbackInitDone();
    return;
  }
  if (!started) {
    ke::Log::Error("Analytics service failed to start", "the dependency check could not be started");
    CallbackInitDone();
  }
}

void FirebaseManager::OnDestroy() {
  if (m_readyToken) OnFirebaseInitialised.Remove(m_readyToken);
  m_readyToken = 0;
  // A later copy being destroyed must leave the live instance and its ready flag alone.
  if (instance.get() == this) {
    s_ready = false;
    instance = nullptr;
  }
}

// Worker thread.
void FirebaseManager::OnDependencyStatus(Status status) {
  const char* problem = nullptr;
  switch (status) {
    case Status::Available:
      break;
    case Status::UnavailableDisabled:
      problem = "Google Play Services is disabled!";
      break;
    case Status::UnavailableInvalid:
      problem = "Invalid Google Play Services setup!";
      break;
    case Status::UnavailableMissing:
      problem = "Google Play Services not installed!";
      break;
    case Status::UnavailablePermission:
      problem = "Google Play Services permission error!";
      break;
    case Status::UnavailableUpdateRequired:
      problem = "Google Play Services update required!";
      break;
    case Status::UnavailableUpdating:
      problem = "Google Play Services is currently updating!";
      break;
    default:
      problem = "Unknown Google Play Services error!";
      break;
  }
  if (problem) {
    ke::Log::Error(problem, "the analytics service cannot start");
    CallbackInitDone();
    return;
  }
  CallbackInitDone();
  isInitialised = true;
  // Set before the event is queued, so its handlers find the service ready and their calls are not
  // put back in the queue.
  s_ready = true;
  ke::Engine::Get().Enqueue([] { OnFirebaseInitialised.Raise(); });
  const bool asked = AnalyticsService::GetInstallationIdAsync([this](std::string id) {
    {
      // InstanceId may read from another thread. The inner block releases the lock before the
      // logging.
      std::lock_guard<std::mutex> lock(m_idMutex);
      m_instanceId = id;
    }
    ke::Log::Info("Analytics service started - installation " + id);
  });
  if (!asked) ke::Log::Error("Analytics installation missing", "no installation id can be had");
}

void FirebaseManager::CallbackInitDone() {
  // The exchange tests and sets in one atomic step, so the event is queued once even if Start and
  // a worker both get here. It says that the attempt has ended, not that it succeeded.
  if (hasInitCallbackBeenRan.exchange(true)) return;
  ke::Engine::Get().Enqueue([] { OnFirebaseInitialisationDone.Raise(); });
}

void FirebaseManager::FirebaseInitialised() {
  if (debugMode) ke::Log::Info("Analytics service is up - running the queued calls");
  // Unsubscribing first makes this a one-time handler; a second raise would start another drain.
  OnFirebaseInitialised.Remove(m_readyToken);
  m_readyToken = 0;
  StartCoroutine(RunQueuedCalls());
}

// Takes one action under the lock and leaves running it to the caller, since an action may itself
// queue a call and this mutex cannot be locked twice by one thread. `s_drained` is set under the
// same lock that found the queue empty, so no call can slip in between.
bool FirebaseManager::TakeQueued(std::function<void()>& action) {
  std::lock_guard<std::mutex> lock(s_queueMutex);
  if (s_functionQueue.empty()) {
    s_drained = true;  // from now on AddToInitialiseQueue hands calls on
    return false;
  }
  action = std::move(s_functionQueue.front());
  s_functionQueue.pop_front();
  return true;
}

ke::Coroutine FirebaseManager::RunQueuedCalls() {
  co_await ke::NextFrame();
  std::function<void()> action;
  // The queue is looked at afresh on each pass, so calls added during the drain are run as well.
  while (TakeQueued(action)) {
    // One failing call must not keep the others from the service.
    try {
      if (action) action();
    } catch (const std::exception& e) {
      ke::Log::Error("Queued analytics call failed", e.what());
    } catch (...) {
      ke::Log::Error("Queued analytics call failed", "unknown error");
    }
  }
}

void FirebaseManager::AddToInitialiseQueue(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(s_queueMutex);
  // The caller saw "not ready" just before the drain ended: run it on the
  // main thread rather than leave it in a queue nobody drains again.
  if (s_drained) {
    ke::Engine::Get().Enqueue(std::move(action));
    return;
  }
  s_functionQueue.push_back(std::move(action));
}

// A fraction of a second is cut off towards zero: a difference of 12.7 gives 12.
int64_t FirebaseManager::GetTimestamp() const { return int64_t(ke::Clock::NowSeconds() - epochStart.ToUnixSeconds()); }

// Only dots are replaced, and in a copy: "com.studio.game" gives "com_studio_game" and the setting
// keeps its dots.
std::string FirebaseManager::GetPathFriendlyIdentifier() const {
  std::string id = uniqueGameIdentifier;
  for (char& c : id)
    if (c == '.') c = '_';
  return id;
}

// Empty until the id has arrived; the copy is made under the lock.
std::string FirebaseManager::InstanceId() const {
  std::lock_guard<std::mutex> lock(m_idMutex);
  return m_instanceId;
}

void FirebaseManager::ResetForTests() {
  // Joined first, or a worker still answering could set the ready flag again after it is cleared.
  AnalyticsService::JoinWorkers();
  instance = nullptr;
  s_ready = false;
  OnFirebaseInitialised.Clear();
  OnFirebaseInitialisationDone.Clear();
  std::lock_guard<std::mutex> lock(s_queueMutex);
  s_functionQueue.clear();
  // Lets calls wait in the queue again; left true, they would go straight to the main-thread
  // queue.
  s_drained = false;
}

void FirebaseManager::Reflect() {
  ke::Registry::Class<FirebaseManager, ke::Component>("FirebaseManager")
      .Field("debugMode", &FirebaseManager::debugMode)
      .Field("uniqueGameIdentifier", &FirebaseManager::uniqueGameIdentifier)
      .Field("enableMessaging", &FirebaseManager::enableMessaging);
}

}  // namespace kv
