#pragma once
// Scene-wide look-ups by component type, in hierarchy order (persistent
// objects first). Linear in the number of objects: use at set-up, not per frame.
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ke {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Get().ForEachScene([&](Scene& s) {
    for (GameObject* go : s.AllObjects(true)) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()))
          if (includeInactive || c->enabled()) out.push_back(t);
    }
  });
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace ke
