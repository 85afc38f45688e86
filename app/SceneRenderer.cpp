/*
 * Draws the scene seen by the main camera with OpenGL: a sky gradient first, then terrains, then
 * mesh renderers as simple primitives. Init must succeed before Draw, because it compiles the two
 * shader programs, looks up the uniforms and uploads the shared unit meshes. Capsule and terrain
 * meshes are built the first time they are needed and kept in caches, with terrain rebuilt when
 * its data changes. Draw sets the per-frame uniforms once, and DrawMesh then adds only the model
 * matrix and colour of each object. The class owns its GL objects and frees them in the
 * destructor.
 */
#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "app/GlHeaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"

namespace app {

namespace {

// Normals use the inverse transpose of the model matrix, so they stay perpendicular to surfaces
// under uneven scaling. The attribute locations 0, 1 and 2 must match those set in Upload.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vColor;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Fog modes as the render settings name them: 1 linear, 2 exp, 3 exp2.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec3 vColor;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform vec4 uHaze;       // horizon colour, far distance: without fog the far world fades into the sky
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0) + 0.1 * max(dot(n, uLightDir), 0.0);  // a little fill from behind
  vec3 base = uColor.rgb * vColor;
  vec3 lit = base * (uAmbient + uLightColor * diffuse);
  if (uFog > 0) {
    float d = length(vWorld - uCameraPos);
    float f = 0.0;
    if (uFog == 1) f = clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    else if (uFog == 2) f = 1.0 - exp(-uFogParams.x * d);
    else { float k = uFogParams.x * d; f = 1.0 - exp(-k * k); }
    lit = mix(lit, uFogColor.rgb, f);
  } else {
    float d = length(vWorld - uCameraPos);
    lit = mix(lit, uHaze.rgb, smoothstep(0.3 * uHaze.w, 0.97 * uHaze.w, d));
  }
  fragColor = vec4(lit, uColor.a);
}
)";

// The sky: one full-screen triangle behind everything, shaded by the height
// of the view ray from the pale horizon to the camera's sky colour above.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and takes the direction to it from the camera. Rays at or
// below the horizon get the pure horizon colour; the blend is half done at dir.y = 0.225 and
// reaches the zenith colour at 0.45.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = smoothstep(0.0, 0.45, dir.y);
  fragColor = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

// Returns the shader id, or 0 with the compiler's log in `error`. Logs longer than the buffer are
// cut off.
unsigned Compile(unsigned kind, const char* src, std::string& error) {
  const unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed - ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Terrain colours by splat layer (grass, earth, rock, sand) when no splat map.
const glm::vec3 kLayerColors[4] = {
    {0.33f, 0.55f, 0.25f}, {0.45f, 0.36f, 0.25f}, {0.5f, 0.5f, 0.5f}, {0.78f, 0.72f, 0.52f}};

}  // namespace

// Needs the GL context these objects were made in to be current.
SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : m_meshes) Free(m);
  for (auto& [k, m] : m_capsules) Free(m);
  for (auto& [k, t] : m_terrains) Free(t.mesh);
  if (m_program) glDeleteProgram(m_program);
  if (m_skyProgram) glDeleteProgram(m_skyProgram);
  if (m_skyVao) glDeleteVertexArrays(1, &m_skyVao);
}

// Needs a current GL context. On false, `error` says which step failed and the renderer is not
// ready for Draw.
bool SceneRenderer::Init(std::string& error) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
  // The fragment shader is tried only if the vertex shader compiled, so the first error message is
  // not overwritten.
  const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
  if (!vs || !fs) return false;
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  // The linked program keeps what it needs; the shader objects go away together with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader link failed";
    return false;
  }
  // Locations are fixed once the program is linked, so they are looked up once here instead of for
  // each object.
  m_uModel = glGetUniformLocation(m_program, "uModel");
  m_uViewProj = glGetUniformLocation(m_program, "uViewProj");
  m_uColor = glGetUniformLocation(m_program, "uColor");
  m_uLightDir = glGetUniformLocation(m_program, "uLightDir");
  m_uLightColor = glGetUniformLocation(m_program, "uLightColor");
  m_uAmbient = glGetUniformLocation(m_program, "uAmbient");
  m_uCameraPos = glGetUniformLocation(m_program, "uCameraPos");
  m_uFog = glGetUniformLocation(m_program, "uFog");
  m_uFogColor = glGetUniformLocation(m_program, "uFogColor");
  m_uFogParams = glGetUniformLocation(m_program, "uFogParams");
  m_uHaze = glGetUniformLocation(m_program, "uHaze");
  const unsigned svs = Compile(GL_VERTEX_SHADER, kSkyVertex, error);
  const unsigned sfs = svs ? Compile(GL_FRAGMENT_SHADER, kSkyFragment, error) : 0;
  if (!svs || !sfs) return false;
  m_skyProgram = glCreateProgram();
  glAttachShader(m_skyProgram, svs);
  glAttachShader(m_skyProgram, sfs);
  glLinkProgram(m_skyProgram);
  glDeleteShader(svs);
  glDeleteShader(sfs);
  glGetProgramiv(m_skyProgram, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "sky shader link failed";
    return false;
  }
  // The sky has no vertex data, since its shader derives positions from gl_VertexID, but the core
  // profile still requires a bound vertex array to draw.
  glGenVertexArrays(1, &m_skyVao);
  // Draw looks these up by the same names. A name missing here would be inserted there as an empty
  // mesh and nothing would show.
  m_meshes["Box"] = Upload(BuildBox());
  m_meshes["Sphere"] = Upload(BuildSphere());
  m_meshes["Cylinder"] = Upload(BuildCylinder());
  m_meshes["Plane"] = Upload(BuildPlane());
  m_meshes["Quad"] = Upload(BuildQuad());
  return true;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  // The vertex array is bound first because it records the index buffer binding and the attribute
  // layout set below; DrawMesh then needs to bind only this one object.
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, with a
  // whole Vertex as the stride.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
  // Unbound so that later buffer calls cannot change the recorded state.
  glBindVertexArray(0);
  g.count = int(m.indices.size());
  return g;
}

// Zero ids are skipped and the struct is cleared afterwards, so calling it on an empty or already
// freed mesh does nothing. TerrainMeshFor relies on that for new entries.
void SceneRenderer::Free(GpuMesh& m) {
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh{};
}

const SceneRenderer::GpuMesh& SceneRenderer::CapsuleMesh(float radius, float height) {
  // Keyed by centimetres: capsules of one size share a mesh.
  const std::pair<int, int> key(int(std::lround(radius * 100)), int(std::lround(height * 100)));
  auto it = m_capsules.find(key);
  if (it != m_capsules.end()) return it->second;
  // The mesh is built from the exact size of the first capsule with this key: radii 0.500 and
  // 0.504 both round to 50 and share it.
  return m_capsules[key] = Upload(BuildCapsule(radius, height));
}

// Returns the cached mesh while the sample buffer's address and count, the terrain size and the
// splat width are unchanged. The sample values themselves are not compared.
const SceneRenderer::GpuMesh& SceneRenderer::TerrainMeshFor(const ke::Terrain* t) {
  const ke::HeightField& hf = t->heightField();
  TerrainMesh& tm = m_terrains[t];
  // An empty vector's data() has no dependable value, so null stands for "no heights" and compares
  // equal from frame to frame.
  const void* samples = hf.heights.empty() ? nullptr : hf.heights.data();
  if (tm.mesh.vao && tm.heights == samples && tm.sampleCount == hf.heights.size() && tm.size == t->size &&
      tm.splatWidth == t->splatWidth())
    return tm.mesh;
  // The old buffers are released before the replacement is uploaded, and the comparison values are
  // updated to match it.
  Free(tm.mesh);
  tm.heights = samples;
  tm.sampleCount = hf.heights.size();
  tm.size = t->size;
  tm.splatWidth = t->splatWidth();
  // At most 257 x 257 vertices: enough to read the ground's shape.
  const int n = 257;
  const glm::vec3 origin = t->GetPosition();
  MeshData m;
  // Without a valid height field the terrain is drawn as a flat sheet at height 0.
  auto heightAt = [&](float x, float z) { return hf.valid() ? hf.SampleHeight(x, z) : 0.0f; };
  // 257 vertices make 256 cells per side, so a terrain 1024 wide is sampled every 4 units.
  const float stepX = t->size.x / float(n - 1), stepZ = t->size.z / float(n - 1);
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      const float x = stepX * float(ix), z = stepZ * float(iz);
      const float h = heightAt(x, z);
      // The normal comes from the height difference between neighbours on both sides. Flat ground
      // gives straight up; with a step of 4 and ground rising 1 per step toward +x, the vector is
      // (-2, 8, 0), leaning back down the slope.
      const glm::vec3 nrm = glm::normalize(glm::vec3(heightAt(x - stepX, z) - heightAt(x + stepX, z), 2.0f * stepX,
                                                     heightAt(x, z - stepZ) - heightAt(x, z + stepZ)));
      glm::vec3 color = kLayerColors[0];
      if (t->splatWidth() > 0) {
        // Heights are sampled in terrain-local coordinates, while splat weights are asked for at a
        // world position, so the origin is added.
        const ke::SplatWeights w = t->GetSplatWeights(origin + glm::vec3(x, 0, z));
        color = glm::vec3(0.0f);
        // Blends the layer colours by weight. Layers past the fourth have no colour and are
        // ignored; if nothing contributes, the first colour is used instead of black.
        for (size_t i = 0; i < w.weights.size() && i < 4; ++i) color += kLayerColors[i] * w.weights[i];
        if (color == glm::vec3(0.0f)) color = kLayerColors[0];
      }
      m.vertices.push_back({{x, h, z}, nrm, color});
    }
  for (int iz = 0; iz + 1 < n; ++iz)
    for (int ix = 0; ix + 1 < n; ++ix) {
      // Vertices are stored row by row along x, so a + 1 is the neighbour in x and a + n the one
      // in z. The grid has 66049 vertices, more than 16-bit indices can reach.
      const uint32_t a = uint32_t(iz * n + ix), b = a + 1, c = a + uint32_t(n), d = c + 1;
      for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
  tm.mesh = Upload(m);
  return tm.mesh;
}

// m_program must be in use, as the uniforms go to the current program. The vertex array stays
// bound for the next call to replace.
void SceneRenderer::DrawMesh(const GpuMesh& m, const glm::mat4& model, const glm::vec4& color) {
  glUniformMatrix4fv(m_uModel, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4fv(m_uColor, 1, glm::value_ptr(color));
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

// Returns the number of objects drawn. Without a main camera it only clears the screen and returns
// 0.
int SceneRenderer::Draw(int width, int height) {
  glViewport(0, 0, width, height);
  ke::Camera* cam = ke::Camera::main();
  const ke::Color bg = cam ? cam->backgroundColor : ke::RenderSettings::skyboxColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return 0;

  const glm::mat4 viewProj = cam->projectionMatrixGL() * cam->viewMatrixGL();
  const glm::vec3 camPos = cam->transform->position();
  // The horizon is the sky colour washed out toward white: the sea below it
  // stays the darker blue, so the two meet in a visible line.
  const glm::vec3 zenith(bg.r, bg.g, bg.b);
  // Each channel moves 55 percent of the way to white: 0.2 becomes 0.2 * 0.45 + 0.55 = 0.64.
  const glm::vec3 horizon = glm::mix(zenith, glm::vec3(1.0f), 0.55f);
  // With the depth test off, the sky also writes no depth, so whatever is drawn afterwards covers
  // it.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(m_skyProgram);
  // The inverse is taken on the CPU once per frame, sparing the shader from doing it per pixel.
  glUniformMatrix4fv(glGetUniformLocation(m_skyProgram, "uInvViewProj"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProj)));
  glUniform3fv(glGetUniformLocation(m_skyProgram, "uCameraPos"), 1, glm::value_ptr(camPos));
  glUniform3fv(glGetUniformLocation(m_skyProgram, "uZenith"), 1, glm::value_ptr(zenith));
  glUniform3fv(glGetUniformLocation(m_skyProgram, "uHorizon"), 1, glm::value_ptr(horizon));
  glBindVertexArray(m_skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // our left-handed world is mirrored into GL's
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m_program);
  glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  // The far distance travels in the fourth component. With a far plane at 1000, the haze starts at
  // 300 and is complete at 970, so objects have faded into the horizon colour before the far plane
  // cuts them off.
  glUniform4f(m_uHaze, horizon.r, horizon.g, horizon.b, cam->farClipPlane);
  glUniform3fv(m_uCameraPos, 1, glm::value_ptr(camPos));

  // Used when the scene has no directional light. The vector points the way the light travels, and
  // the shader negates it to compare with normals.
  glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
  glm::vec3 lightColor(0.9f);
  for (ke::Light* l : ke::Light::allLights())
    if (l->type == ke::LightType::Directional) {
      lightDir = l->transform->forward();
      lightColor = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
      // Only the first directional light is used; other kinds are ignored.
      break;
    }
  glUniform3fv(m_uLightDir, 1, glm::value_ptr(lightDir));
  glUniform3fv(m_uLightColor, 1, glm::value_ptr(lightColor));
  const ke::Color amb = ke::RenderSettings::ambientLight * ke::RenderSettings::ambientIntensity;
  glUniform3f(m_uAmbient, amb.r, amb.g, amb.b);
  // 0 selects the haze branch in the shader. Any other value is the fog mode number, so the enum
  // values must agree with the numbers the shader tests.
  glUniform1i(m_uFog, ke::RenderSettings::fog ? int(ke::RenderSettings::fogMode) : 0);
  const ke::Color fc = ke::RenderSettings::fogColor;
  glUniform4f(m_uFogColor, fc.r, fc.g, fc.b, fc.a);
  glUniform3f(m_uFogParams, ke::RenderSettings::fogDensity, ke::RenderSettings::fogStartDistance,
              ke::RenderSettings::fogEndDistance);

  int drawn = 0;
  for (ke::Terrain* t : ke::Terrain::activeTerrains()) {
    // The culling mask holds one bit per layer: layer 3 is drawn only if bit 3 (value 8) is set.
    if (!t->drawHeightmap || !(cam->cullingMask & (1 << t->gameObject->layer))) continue;
    // Terrain vertices are already in real units, so the model matrix only moves them. White
    // leaves their vertex colours unchanged.
    DrawMesh(TerrainMeshFor(t), glm::translate(glm::mat4(1.0f), t->GetPosition()), glm::vec4(1.0f));
    ++drawn;
  }
  for (ke::MeshRenderer* r : ke::FindObjectsOfType<ke::MeshRenderer>()) {
    if (!cam->CanSee(r->bounds(), r->gameObject->layer)) continue;
    const ke::Material* mat = r->sharedMaterial();
    const ke::Color c = mat ? mat->color : ke::Color::white();
    // Read from right to left, a vertex is scaled by the size added at the DrawMesh call, moved to
    // the centre, then taken through the object's transform. The centre offset is therefore not
    // multiplied by the size.
    glm::mat4 model = r->transform->localToWorldMatrix() * glm::translate(glm::mat4(1.0f), r->center);
    const GpuMesh* mesh = nullptr;
    glm::vec3 scale = r->size;
    switch (r->primitive()) {
      case ke::PrimitiveType::Sphere:
        mesh = &m_meshes["Sphere"];
        // The x size is used on all axes, so the shape stays round before the object's own
        // transform applies.
        scale = glm::vec3(r->size.x);
        break;
      case ke::PrimitiveType::Cylinder:
        mesh = &m_meshes["Cylinder"];
        scale = {r->size.x, r->size.y, r->size.x};
        break;
      case ke::PrimitiveType::Capsule:
        // size.x is the diameter. The mesh already has its real dimensions, because stretching a
        // unit capsule would deform its caps, so the scale is 1.
        mesh = &CapsuleMesh(r->size.x * 0.5f, r->size.y);
        scale = glm::vec3(1.0f);
        break;
      case ke::PrimitiveType::Plane:
        mesh = &m_meshes["Plane"];
        // The mesh is flat in y, so that axis keeps a scale of 1; a zero there would make the
        // matrix impossible to invert for the normals. The quad does the same for z.
        scale = {r->size.x, 1.0f, r->size.z};
        break;
      case ke::PrimitiveType::Quad:
        mesh = &m_meshes["Quad"];
        scale = {r->size.x, r->size.y, 1.0f};
        break;
      case ke::PrimitiveType::Box:
        mesh = &m_meshes["Box"];
        break;
      case ke::PrimitiveType::MeshAsset: {  // drawn as its bounding box
        const ke::Bounds b = r->localBounds();
        mesh = &m_meshes["Box"];
        // Replaces the matrix built above, since the box is centred on the local bounds and not on
        // r->center.
        model = r->transform->localToWorldMatrix() * glm::translate(glm::mat4(1.0f), b.center);
        scale = b.size;
        break;
      }
    }
    // mesh is dereferenced without a check, so a newly added primitive type needs a case that sets
    // it.
    DrawMesh(*mesh, glm::scale(model, scale), glm::vec4(c.r, c.g, c.b, c.a));
    ++drawn;
  }
  // Leaves no vertex array or program bound and the depth test off, so drawing that follows does
  // not inherit them.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  return drawn;
}

}  // namespace app
