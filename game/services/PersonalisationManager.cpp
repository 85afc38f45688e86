/*
 * Runs the consent step and reports its end through a callback. DoAuthFlow either finishes at once
 * or raises the show event and waits for OnContinueButtonClicked; both ways end in FinishFlow,
 * which grants personalisation and queues the callback.
 */
#include "game/services/PersonalisationManager.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/services/AdMob_Manager.h"

namespace kv {

void PersonalisationManager::Awake() {
  if (!instance) instance = this;
}

void PersonalisationManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void PersonalisationManager::DoAuthFlow(std::function<void()> onCompleteCallback, bool forceSkipInAppPersonalisation,
                                        const std::string& clickLockString) {
  // Stored because the in-game screen may end the flow much later; a new flow replaces a callback
  // still waiting.
  m_onComplete = std::move(onCompleteCallback);
  clickLockText = clickLockString;
  if (!consentRequired) {
    FinishFlow();
    return;
  }
  // With nobody listening for the in-game screen the form is shown at once.
  if (!forceSkipInAppPersonalisation && OnRequestPersonalisationScreenShow.Count() > 0) {
    OnRequestPersonalisationScreenShow.Raise();
    return;
  }
  ++consentFormShown;
  FinishFlow();
}

void PersonalisationManager::OnContinueButtonClicked() {
  OnRequestPersonalisationScreenHide.Raise();
  clickLockText = "LOADING";
  ++consentFormShown;
  FinishFlow();
}

void PersonalisationManager::FinishFlow() {
  if (AdMob_Manager* ads = AdMob_Manager::instance.get()) ads->SetPersonalisationGranted(true);
  // Moved out first, so each callback runs once and may itself start a new flow.
  auto done = std::move(m_onComplete);
  m_onComplete = nullptr;
  // The component may be gone when the queue runs; the callback is still called.
  ke::Ref<PersonalisationManager> self(this);
  ke::Engine::Get().Enqueue([self, done] {
    if (PersonalisationManager* p = self.get()) p->clickLockText.clear();
    if (done) done();
  });
}

void PersonalisationManager::ResetConsent() {
  if (AdMob_Manager* ads = AdMob_Manager::instance.get()) {
    ads->SetPersonalisationGranted(false);
  } else {
    // With no advert manager alive, the withdrawal is written straight to the store.
    ke::Prefs::SetInt(AdMob_Manager::PREF_PERSONALISATION, 0);
    ke::Prefs::Save();
  }
}

void PersonalisationManager::Reflect() {
  ke::Registry::Class<PersonalisationManager, ke::Component>("PersonalisationManager")
      .Field("consentRequired", &PersonalisationManager::consentRequired)
      .Method("OnContinueButtonClicked", &PersonalisationManager::OnContinueButtonClicked)
      .Method("ResetConsent", &PersonalisationManager::ResetConsent);
}

}  // namespace kv
