/*
 * Gathers raw vertex, index and keyframe bytes in one growing buffer while a JSON document records
 * where each piece lies. The accessor helpers all store through View and return an index, which
 * the caller must then put into the JSON that refers to the data. Pack joins both halves into one
 * binary, working on copies, so a test can change the document and pack again. SkinnedStrip
 * follows that order: accessors first, then the mesh, skin and animations that name them.
 */
#pragma once
// Builds small glTF binaries in memory for the model loader's tests: a skinned strip of two joints
// with clips, which a test may spoil one field at a time through the JSON before packing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct TestGlb {
  nlohmann::json doc;
  std::vector<std::uint8_t> bin;

  // Pads before appending, so each view starts on a multiple of 4: with 6 bytes stored, two zeros
  // go in and the view starts at 8. The padding belongs to no view's byteLength.
  int View(const void* data, std::size_t bytes) {
    while (bin.size() % 4) bin.push_back(0);
    const std::size_t at = bin.size();
    bin.resize(at + bytes);
    std::memcpy(bin.data() + at, data, bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  // `width` is the number of components in `type` and must agree with it, since count is the
  // vector's size divided by it: 12 floats as VEC3 give 3 per element and count 4.
  int Floats(const std::vector<float>& v, const char* type, int width) {
    const int view = View(v.data(), v.size() * sizeof(float));
    nlohmann::json a = {{"bufferView", view}, {"componentType", 5126}, {"count", v.size() / static_cast<std::size_t>(width)}, {"type", type}};
    // glTF requires bounds on positions and on animation input times; normals get them too, being
    // VEC3.
    if (std::string(type) == "VEC3" || std::string(type) == "SCALAR") {
      // The starting bounds assume values within plus or minus 1e9. `i % width` picks the
      // component, so the strip's positions give min 0, 0, 0 and max 0.1, 1, 0.
      std::vector<float> lo(static_cast<std::size_t>(width), 1e9f), hi(static_cast<std::size_t>(width), -1e9f);
      for (std::size_t i = 0; i < v.size(); ++i) {
        lo[i % static_cast<std::size_t>(width)] = std::min(lo[i % static_cast<std::size_t>(width)], v[i]);
        hi[i % static_cast<std::size_t>(width)] = std::max(hi[i % static_cast<std::size_t>(width)], v[i]);
      }
      a["min"] = lo;
      a["max"] = hi;
    }
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  int Bytes(const std::vector<std::uint8_t>& v, const char* type, int width) {
    const int view = View(v.data(), v.size());
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5121}, {"count", v.size() / static_cast<std::size_t>(width)}, {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  int Shorts(const std::vector<std::uint16_t>& v) {
    const int view = View(v.data(), v.size() * 2);
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }

  std::vector<std::uint8_t> Pack() const {
    nlohmann::json d = doc;
    std::vector<std::uint8_t> body = bin;
    while (body.size() % 4) body.push_back(0);
    // Replaces any "buffers" entry in the document, so a test can't spoil that field through
    // `doc`.
    d["buffers"] = nlohmann::json::array({{{"byteLength", body.size()}}});
    // The JSON is padded with spaces because trailing whitespace still parses, where zero bytes
    // would not.
    std::string text = d.dump();
    while (text.size() % 4) text += ' ';
    std::vector<std::uint8_t> out;
    // Writes the low byte first whatever the host's byte order, as GLB requires.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(0x46546C67);
    u32(2);
    // Total length counts the 12-byte header and 8 bytes ahead of each chunk: 400 bytes of text
    // and 300 of data give 728.
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + body.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(body.size()));
    u32(0x004E4942);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

/// A strip of four vertices over two joints ("root" at the origin, "tip" 1 m above it), with clip
/// "bend" (1 s: the tip turns 0..90 degrees about Z) and clip "hold" (0.5 s: the tip stays at 90).
/// `joints` joint nodes are made (2 or more; the extra ones hang below the tip, unused).
inline TestGlb SkinnedStrip(int joints = 2) {
  TestGlb g;
  g.doc["asset"] = {{"version", "2.0"}};
  const int pos = g.Floats({0, 0, 0, 0.1f, 0, 0, 0, 1, 0, 0.1f, 1, 0}, "VEC3", 3);
  const int nor = g.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
  const int uv = g.Floats({0, 0, 1, 0, 0, 1, 1, 1}, "VEC2", 2);
  // These index the skin's joint list, not the nodes: the lower two vertices follow joint 0, the
  // upper two joint 1.
  const int jnt = g.Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
  const int wgt = g.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
  const int idx = g.Shorts({0, 1, 2, 1, 3, 2});
  g.doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"TEXCOORD_0", uv}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
                                       {"indices", idx}}}}}};
  // Node 0 the mesh, nodes 1.. the joints, each the child of the one before.
  g.doc["nodes"] = {{{"mesh", 0}, {"skin", 0}}};
  std::vector<float> inverseBind;
  nlohmann::json jointList = nlohmann::json::array();
  for (int j = 0; j < joints; ++j) {
    nlohmann::json n = {{"name", j == 0 ? "root" : j == 1 ? "tip" : "extra" + std::to_string(j)}};
    if (j > 0) n["translation"] = {0, 1, 0};
    // Joint j is node j + 1, so its child is node j + 2; the last joint gets no children.
    if (j + 1 < joints) n["children"] = {j + 2};
    g.doc["nodes"].push_back(n);
    jointList.push_back(j + 1);
    const float y = static_cast<float>(j);
    // Column-major, so the translation sits in the last four values. Joint j rests at height j,
    // and moving down by j undoes that.
    inverseBind.insert(inverseBind.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1});
  }
  g.doc["skins"] = {{{"joints", jointList}, {"inverseBindMatrices", g.Floats(inverseBind, "MAT4", 16)}}};
  const float s = 0.70710678f;
  const int bendTimes = g.Floats({0.0f, 1.0f}, "SCALAR", 1);
  // Quaternions in x, y, z, w order: identity, then sine and cosine of 45 degrees, which is a 90
  // degree turn about Z.
  const int bendValues = g.Floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
  const int holdTimes = g.Floats({0.0f, 0.5f}, "SCALAR", 1);
  const int holdValues = g.Floats({0, 0, s, s, 0, 0, s, s}, "VEC4", 4);
  g.doc["animations"] = {
      {{"name", "bend"}, {"samplers", {{{"input", bendTimes}, {"output", bendValues}}}}, {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}},
      {{"name", "hold"}, {"samplers", {{{"input", holdTimes}, {"output", holdValues}}}}, {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}}};
  g.doc["scenes"] = {{{"nodes", {0, 1}}}};
  g.doc["scene"] = 0;
  return g;
}

}  // namespace testing_support
