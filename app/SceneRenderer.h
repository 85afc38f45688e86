#pragma once
// Draws the world from the main camera: primitive meshes and terrains with
// one directional light, ambient light and the scene's fog. Only what the
// camera can see is drawn (culling mask, per-layer cull distances, frustum).
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "app/MeshBuilder.h"

namespace ke {
class Camera;
class Terrain;
}  // namespace ke

namespace app {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string& error);
  // Clears to the camera's background and draws the scene into a
  // `width` x `height` viewport. Returns the number of meshes drawn.
  int Draw(int width, int height);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct TerrainMesh {
    GpuMesh mesh;
    const void* heights = nullptr;  // the height field's samples it was built from
    size_t sampleCount = 0;
    glm::vec3 size{0.0f};
    int splatWidth = 0;
  };
  GpuMesh Upload(const MeshData& m);
  void Free(GpuMesh& m);
  const GpuMesh& CapsuleMesh(float radius, float height);
  const GpuMesh& TerrainMeshFor(const ke::Terrain* t);
  void DrawMesh(const GpuMesh& m, const glm::mat4& model, const glm::vec4& color);

  unsigned m_program = 0;
  int m_uModel = -1, m_uViewProj = -1, m_uColor = -1, m_uLightDir = -1, m_uLightColor = -1, m_uAmbient = -1;
  int m_uCameraPos = -1, m_uFog = -1, m_uFogColor = -1, m_uFogParams = -1, m_uHaze = -1;
  unsigned m_skyProgram = 0, m_skyVao = 0;
  std::map<std::string, GpuMesh> m_meshes;
  std::map<std::pair<int, int>, GpuMesh> m_capsules;
  std::map<const ke::Terrain*, TerrainMesh> m_terrains;
};

}  // namespace app
