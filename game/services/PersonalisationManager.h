#pragma once
// Advertising-consent flow, reached through `instance`. The local stand-in
// service answers "consent not required" unless a test says otherwise; the
// completion callback always runs on the main thread.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/ServiceEvent.h"

namespace kv {

class PersonalisationManager : public ke::Component {
 public:
  static inline ke::Ref<PersonalisationManager> instance;
  static inline ServiceEvent<> OnRequestPersonalisationScreenShow;
  static inline ServiceEvent<> OnRequestPersonalisationScreenHide;

  // Stand-in service answer: consent must be asked for.
  bool consentRequired = false;
  // Run-time: the wait overlay text while a flow runs (empty when hidden),
  // and how often the service's consent form was shown.
  std::string clickLockText;
  int consentFormShown = 0;

  void Awake() override;
  void OnDestroy() override;

  void DoAuthFlow(std::function<void()> onCompleteCallback, bool forceSkipInAppPersonalisation,
                  const std::string& clickLockString);
  void OnContinueButtonClicked();
  void ResetConsent();

  static void Reflect();

 private:
  void FinishFlow();
  std::function<void()> m_onComplete;
};

}  // namespace kv
