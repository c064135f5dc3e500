/*
 * Reads a binary glTF file from memory into one ModelAsset with a skeleton, a triangle mesh, an
 * optional texture and animation clips. tinygltf parses the container, and the helpers here check
 * what the game uses and copy it out, failing with a message at the first problem. The skeleton
 * comes first, because the mesh needs its joint count and the clips need its map from nodes to
 * joints. The asset reaches the caller only when every step has succeeded. The checks also set up
 * rules that pose sampling relies on, such as parents before children and rising key times.
 */
#include "platform/assets/ModelAsset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

namespace platform {

namespace {

// 32 MB. The limit also keeps the size within the unsigned int that tinygltf's load call takes.
constexpr std::size_t kMaxFileBytes = 32u << 20;
// 1,048,576 vertices, counted over all the primitives of the mesh together.
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr int kMaxTextureSide = 2048;
constexpr int kTriangles = TINYGLTF_MODE_TRIANGLES;

// Load failures travel as this exception inside the loader only; LoadModelFromMemory turns it into a
// value, so no caller ever sees it.
struct Bad {
  std::string what;
};

[[noreturn]] void Fail(std::string what) { throw Bad{std::move(what)}; }

const char* TypeName(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return "SCALAR";
    case TINYGLTF_TYPE_VEC2: return "VEC2";
    case TINYGLTF_TYPE_VEC3: return "VEC3";
    case TINYGLTF_TYPE_VEC4: return "VEC4";
    case TINYGLTF_TYPE_MAT2: return "MAT2";
    case TINYGLTF_TYPE_MAT3: return "MAT3";
    case TINYGLTF_TYPE_MAT4: return "MAT4";
    default: return "an unknown type";
  }
}

const char* ComponentName(int component) {
  switch (component) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return "BYTE";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return "UNSIGNED_BYTE";
    case TINYGLTF_COMPONENT_TYPE_SHORT: return "SHORT";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return "UNSIGNED_SHORT";
    case TINYGLTF_COMPONENT_TYPE_INT: return "INT";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return "UNSIGNED_INT";
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return "FLOAT";
    default: return "an unknown component type";
  }
}

// Reads one accessor after checking that every element it names lies inside its buffer.
class AccessorReader {
 public:
  // Does all the checking up front, so Float and Uint read without tests of their own: the caller
  // must keep i below Count() and c below the element's width. The reader points into the model's
  // buffer, so the model must outlive it and stay unchanged.
  AccessorReader(const tinygltf::Model& model, int index, const std::string& what, std::initializer_list<int> types,
                 std::initializer_list<int> components)
      : what_(what) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
      Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    what_ = what + " (accessor " + std::to_string(index) + ")";
    if (std::find(types.begin(), types.end(), a.type) == types.end()) {
      std::string want;
      for (int t : types) want += std::string(want.empty() ? "" : " or ") + TypeName(t);
      Fail(what_ + ": type is " + TypeName(a.type) + ", expected " + want);
    }
    if (std::find(components.begin(), components.end(), a.componentType) == components.end()) {
      std::string want;
      for (int c : components) want += std::string(want.empty() ? "" : " or ") + ComponentName(c);
      Fail(what_ + ": component type is " + ComponentName(a.componentType) + ", expected " + want);
    }
    // A sparse accessor stores replacement values in a separate place, which reading by base and
    // stride would miss.
    if (a.sparse.isSparse) Fail(what_ + ": sparse accessors are not supported");
    // An empty accessor must stop here, because count_ - 1 below would wrap round to a huge
    // number.
    if (a.count <= 0) Fail(what_ + ": holds no elements");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
      Fail(what_ + ": has no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
      Fail(what_ + ": its buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // The offset is tested first, so the subtraction cannot wrap; adding offset and length instead
    // could overflow and pass.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      Fail(what_ + ": its buffer view runs past the end of the buffer (" + std::to_string(view.byteOffset) + " + " +
           std::to_string(view.byteLength) + " > " + std::to_string(buffer.size()) + " bytes)");
    width_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const std::size_t element = static_cast<std::size_t>(width_) * static_cast<std::size_t>(componentSize_);
    // Stride 0 means the elements are packed tightly. A larger stride skips over interleaved data:
    // a VEC3 of floats takes 12 bytes, but with stride 32 the next one starts 32 bytes on.
    stride_ = view.byteStride != 0 ? view.byteStride : element;
    if (stride_ < element) Fail(what_ + ": stride " + std::to_string(stride_) + " is smaller than an element");
    if ((view.byteOffset + a.byteOffset) % static_cast<std::size_t>(componentSize_) != 0 ||
        stride_ % static_cast<std::size_t>(componentSize_) != 0)
      Fail(what_ + ": data is not aligned to its component size");
    count_ = a.count;
    // The last element needs only its own bytes, not a whole stride. Three 12-byte elements with
    // stride 16 and offset 0 need 16 * 2 + 12 = 44 bytes, not 48.
    const std::size_t need = a.byteOffset + stride_ * (count_ - 1) + element;
    if (a.byteOffset > view.byteLength || need > view.byteLength)
      Fail(what_ + ": " + std::to_string(count_) + " elements need " + std::to_string(need) +
           " bytes but its buffer view holds " + std::to_string(view.byteLength));
    base_ = buffer.data() + view.byteOffset + a.byteOffset;
    componentType_ = a.componentType;
    normalized_ = a.normalized;
  }

  std::size_t Count() const { return count_; }
  const std::string& What() const { return what_; }
  // Lets a caller walk several accessors with one index, since each is known to hold the same
  // number of elements.
  void ExpectCount(std::size_t n, const std::string& of) const {
    if (count_ != n)
      Fail(what_ + ": holds " + std::to_string(count_) + " elements, expected " + std::to_string(n) + " (" + of + ")");
  }

  // Component c of element i, as a float (normalised integers become 0..1).
  float Float(std::size_t i, int c) const {
    const std::uint8_t* p = base_ + i * stride_ + static_cast<std::size_t>(c * componentSize_);
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        // Copying the bytes avoids reading them through a pointer of another type, which the
        // language does not allow.
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      // With the normalized flag 255 becomes 1.0 and 51 becomes 0.2; without it they stay 255.0
      // and 51.0.
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized_ ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return normalized_ ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
      }
      // Unsigned ints arrive here and are converted without scaling. Signed types would read as 0
      // through Uint, but no reader built in this file accepts them.
      default: return static_cast<float>(Uint(i, c));
    }
  }

  std::uint32_t Uint(std::size_t i, int c) const {
    const std::uint8_t* p = base_ + i * stride_ + static_cast<std::size_t>(c * componentSize_);
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      default: return 0;
    }
  }

  // Element i's components, failing on NaN or infinity.
  template <int N>
  void Finite(std::size_t i, float* out) const {
    // N must not exceed the accessor's component count, and out must have room for N floats. The
    // components before a bad one have already been written when this fails.
    for (int c = 0; c < N; ++c) {
      out[c] = Float(i, c);
      if (!std::isfinite(out[c])) Fail(what_ + ": element " + std::to_string(i) + " is not a finite number");
    }
  }

 private:
  std::string what_;
  const std::uint8_t* base_ = nullptr;
  std::size_t count_ = 0;
  std::size_t stride_ = 0;
  int width_ = 1;
  int componentSize_ = 1;
  int componentType_ = 0;
  bool normalized_ = false;
};

// For messages: a named node gives 'hips' in quotes, an unnamed one gives "node 7". The index must
// already be known to be valid.
std::string NodeName(const tinygltf::Model& m, int node) {
  const std::string& n = m.nodes[static_cast<std::size_t>(node)].name;
  return n.empty() ? "node " + std::to_string(node) : "'" + n + "'";
}

// A node has either a full matrix or separate parts. Both glTF and glm store matrices by column,
// so the 16 numbers are copied in order; parts are combined as translation * rotation * scale, and
// a missing part counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3)
    m = glm::translate(m, glm::vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                    static_cast<float>(n.translation[2])));
  // glTF stores a rotation as x, y, z, w, and glm's constructor takes w first, hence index 3 at
  // the front.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3)
    m = glm::scale(m, glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])));
  return m;
}

JointPose NodePose(const tinygltf::Model& m, int node) {
  const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(node)];
  JointPose p;
  if (n.matrix.size() == 16) {
    // Joints are animated by parts, so they need their rest transform by parts too.
    const glm::mat4 mat = NodeMatrix(n);
    p.translation = glm::vec3(mat[3]);
    // The length of each column is the scale along that axis, and dividing it out leaves the
    // rotation. A first column of (0, 2, 0) gives scale 2 and direction (0, 1, 0).
    p.scale = glm::vec3(glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])), glm::length(glm::vec3(mat[2])));
    // Must come before the division below, which a zero-length column would turn into NaN.
    if (p.scale.x <= 0.0f || p.scale.y <= 0.0f || p.scale.z <= 0.0f) Fail("joint " + NodeName(m, node) + " has a zero scale");
    p.rotation = glm::quat_cast(glm::mat3(glm::vec3(mat[0]) / p.scale.x, glm::vec3(mat[1]) / p.scale.y, glm::vec3(mat[2]) / p.scale.z));
    return p;
  }
  if (n.translation.size() == 3)
    p.translation = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]), static_cast<float>(n.translation[2])};
  // Normalised because the pose code turns this quaternion into a matrix directly, and a length
  // other than 1 would distort the joint.
  if (n.rotation.size() == 4)
    p.rotation = glm::normalize(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) p.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
  return p;
}

// Parent of every node, checking that the hierarchy is a forest.
std::vector<int> NodeParents(const tinygltf::Model& m) {
  const int count = static_cast<int>(m.nodes.size());
  std::vector<int> parent(static_cast<std::size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    for (int child : m.nodes[static_cast<std::size_t>(i)].children) {
      if (child < 0 || child >= count) Fail("node " + NodeName(m, i) + " names child " + std::to_string(child) + ", which does not exist");
      if (child == i) Fail("node hierarchy has a loop at " + NodeName(m, i));
      // Also catches a node that lists the same child twice, since the first mention has already
      // set the parent.
      if (parent[static_cast<std::size_t>(child)] != -1) Fail("node " + NodeName(m, child) + " has two parents");
      parent[static_cast<std::size_t>(child)] = i;
    }
  }
  for (int i = 0; i < count; ++i) {
    int steps = 0;
    // A chain without a loop has fewer steps than there are nodes, so going past count proves a
    // loop. With three nodes where 0 and 1 are each other's parent, the fourth step fails.
    // LoadSkeleton climbs these same links with no limit of its own and would never finish on a
    // loop.
    for (int p = parent[static_cast<std::size_t>(i)]; p != -1; p = parent[static_cast<std::size_t>(p)])
      if (++steps > count) Fail("node hierarchy has a loop through " + NodeName(m, i));
  }
  return parent;
}

// Fills the skeleton in the skin's joint order, which is the numbering that vertices and tracks
// use. jointOfNode maps each node to its joint, or to -1 when the node is not one. The caller must
// have checked that skinIndex is below the number of skins; a negative one means the mesh has no
// skin.
void LoadSkeleton(const tinygltf::Model& m, int skinIndex, const std::vector<int>& nodeParent, ModelAsset& out,
                  std::vector<int>& jointOfNode) {
  Skeleton& s = out.skeleton;
  jointOfNode.assign(m.nodes.size(), -1);
  // All of jointOfNode stays -1 in this case, so LoadClips will refuse any channel of an unskinned
  // model.
  if (skinIndex < 0) {
    // An unskinned mesh follows one implicit joint at the model's origin.
    s.names = {"root"};
    s.parents = {-1};
    s.rest = {JointPose{}};
    s.inverseBind = {glm::mat4(1.0f)};
    s.rootParent = {glm::mat4(1.0f)};
    return;
  }
  const tinygltf::Skin& skin = m.skins[static_cast<std::size_t>(skinIndex)];
  const int count = static_cast<int>(skin.joints.size());
  if (count == 0) Fail("the skin has no joints");
  if (count > kMaxSkinJoints)
    Fail("the skin has " + std::to_string(count) + " joints; at most " + std::to_string(kMaxSkinJoints) +
         " fit the vertex shader's uniforms on OpenGL ES 3.0");
  // The map must be complete before the second loop looks for parents. Otherwise a parent listed
  // later would pass for an ordinary node, and the order check below could not name it.
  for (int j = 0; j < count; ++j) {
    const int node = skin.joints[static_cast<std::size_t>(j)];
    if (node < 0 || node >= static_cast<int>(m.nodes.size())) Fail("skin joint " + std::to_string(j) + " names a node that does not exist");
    if (jointOfNode[static_cast<std::size_t>(node)] != -1) Fail("skin lists " + NodeName(m, node) + " twice");
    jointOfNode[static_cast<std::size_t>(node)] = j;
  }
  for (int j = 0; j < count; ++j) {
    const int node = skin.joints[static_cast<std::size_t>(j)];
    s.names.push_back(m.nodes[static_cast<std::size_t>(node)].name.empty() ? "joint" + std::to_string(j)
                                                                            : m.nodes[static_cast<std::size_t>(node)].name);
    s.rest.push_back(NodePose(m, node));
    // The nearest ancestor that is a joint is the parent; nodes in between must keep still.
    int parentJoint = -1;
    glm::mat4 between(1.0f);
    // Climbs to the nearest joint and collects the transforms of the nodes passed on the way. Each
    // higher node multiplies from the left, so with A above B the result is A * B.
    for (int p = nodeParent[static_cast<std::size_t>(node)]; p != -1; p = nodeParent[static_cast<std::size_t>(p)]) {
      if (jointOfNode[static_cast<std::size_t>(p)] != -1) {
        parentJoint = jointOfNode[static_cast<std::size_t>(p)];
        break;
      }
      between = NodeMatrix(m.nodes[static_cast<std::size_t>(p)]) * between;
    }
    // ModelSpaceMatrices goes through the joints once by rising index and reads the parent's
    // finished matrix, so joint 2 with parent joint 5 cannot be accepted. A root has -1 here and
    // passes.
    if (parentJoint >= j)
      Fail("joint " + NodeName(m, node) + " comes before its parent joint " +
           NodeName(m, skin.joints[static_cast<std::size_t>(parentJoint)]) + " in the skin (parents must come first)");
    // The skeleton has no place for a transform between two joints, as rootParent is applied only
    // to joints without a parent. The comparison is exact, so even a tiny offset is refused.
    if (parentJoint != -1 && between != glm::mat4(1.0f))
      Fail("joint " + NodeName(m, node) + " has a moved node between it and its parent joint");
    s.parents.push_back(parentJoint);
    s.rootParent.push_back(parentJoint == -1 ? between : glm::mat4(1.0f));
  }
  // Identity is what glTF prescribes for a skin without inverse bind matrices, so the list has one
  // entry per joint either way.
  s.inverseBind.assign(static_cast<std::size_t>(count), glm::mat4(1.0f));
  if (skin.inverseBindMatrices >= 0) {
    AccessorReader r(m, skin.inverseBindMatrices, "inverse bind matrices", {TINYGLTF_TYPE_MAT4}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
    r.ExpectCount(static_cast<std::size_t>(count), "one per joint");
    for (std::size_t j = 0; j < static_cast<std::size_t>(count); ++j) r.Finite<16>(j, glm::value_ptr(s.inverseBind[j]));
  }
}

// Appends one primitive to the shared vertex and index lists, so a mesh of several primitives
// becomes a single one. A failure can leave the lists half filled, which does no harm because the
// caller then drops the whole asset.
void LoadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, bool skinned, int jointCount, ModelAsset& out) {
  if (prim.mode != kTriangles) Fail("mesh primitive mode " + std::to_string(prim.mode) + " is not triangles");
  // Gives the accessor index of an attribute, or -1 when the primitive lacks it.
  auto attr = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  if (attr("POSITION") < 0) Fail("mesh has no POSITION attribute");
  if (attr("NORMAL") < 0) Fail("mesh has no NORMAL attribute");
  AccessorReader pos(m, attr("POSITION"), "POSITION", {TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
  const std::size_t n = pos.Count();
  // Tested before the resize, so an oversized mesh is refused without first taking memory for its
  // vertices.
  if (out.vertices.size() + n > kMaxVertices) Fail("mesh has more than " + std::to_string(kMaxVertices) + " vertices");
  AccessorReader nor(m, attr("NORMAL"), "NORMAL", {TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
  nor.ExpectCount(n, "one per vertex");
  const std::size_t first = out.vertices.size();
  out.vertices.resize(first + n);
  for (std::size_t i = 0; i < n; ++i) {
    SkinnedVertex& v = out.vertices[first + i];
    pos.Finite<3>(i, v.position);
    nor.Finite<3>(i, v.normal);
    // Defaults for a primitive without texture coordinates or skinning: full weight on joint 0,
    // which is the implicit root of an unskinned model.
    v.uv[0] = v.uv[1] = 0.0f;
    v.joints[0] = v.joints[1] = v.joints[2] = v.joints[3] = 0;
    v.weights[0] = 1.0f;
    v.weights[1] = v.weights[2] = v.weights[3] = 0.0f;
  }
  if (attr("TEXCOORD_0") >= 0) {
    AccessorReader uv(m, attr("TEXCOORD_0"), "TEXCOORD_0", {TINYGLTF_TYPE_VEC2},
                      {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
    uv.ExpectCount(n, "one per vertex");
    for (std::size_t i = 0; i < n; ++i) uv.Finite<2>(i, out.vertices[first + i].uv);
  }
  if (skinned) {
    if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0) Fail("skinned mesh has no JOINTS_0 and WEIGHTS_0 attributes");
    AccessorReader joints(m, attr("JOINTS_0"), "JOINTS_0", {TINYGLTF_TYPE_VEC4},
                          {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
    AccessorReader weights(m, attr("WEIGHTS_0"), "WEIGHTS_0", {TINYGLTF_TYPE_VEC4},
                           {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
    joints.ExpectCount(n, "one per vertex");
    weights.ExpectCount(n, "one per vertex");
    for (std::size_t i = 0; i < n; ++i) {
      SkinnedVertex& v = out.vertices[first + i];
      weights.Finite<4>(i, v.weights);
      float sum = 0.0f;
      for (int c = 0; c < 4; ++c) {
        if (v.weights[c] < 0.0f) Fail("WEIGHTS_0: vertex " + std::to_string(i) + " has a negative weight");
        sum += v.weights[c];
        const std::uint32_t j = joints.Uint(i, c);
        // A joint number out of range matters only when it has weight. With weight 0 it is
        // accepted and stored as joint 0, so each stored number is a valid index into the palette.
        if (v.weights[c] > 0.0f && j >= static_cast<std::uint32_t>(jointCount))
          Fail("JOINTS_0: vertex " + std::to_string(i) + " uses joint " + std::to_string(j) + " but the skin has " +
               std::to_string(jointCount) + " joints");
        v.joints[c] = static_cast<std::uint8_t>(j < static_cast<std::uint32_t>(jointCount) ? j : 0);
      }
      // Allows for rounding in stored weights and then makes the sum 1 again. Weights 0.5, 0.3 and
      // 0.19 add up to 0.99, pass, and become about 0.505, 0.303 and 0.192. The test also keeps
      // sum well away from zero for the division.
      if (std::fabs(sum - 1.0f) > 0.02f)
        Fail("WEIGHTS_0: vertex " + std::to_string(i) + "'s weights add up to " + std::to_string(sum) + ", not 1");
      for (float& w : v.weights) w /= sum;
    }
  }
  if (prim.indices >= 0) {
    AccessorReader idx(m, prim.indices, "indices", {TINYGLTF_TYPE_SCALAR},
                       {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
    if (idx.Count() % 3 != 0) Fail("indices: " + std::to_string(idx.Count()) + " is not a whole number of triangles");
    for (std::size_t i = 0; i < idx.Count(); ++i) {
      const std::uint32_t k = idx.Uint(i, 0);
      // Indices count from the start of their own primitive, so they are checked against n and not
      // against the whole vertex list.
      if (k >= n) Fail("indices: index " + std::to_string(k) + " is past the primitive's " + std::to_string(n) + " vertices");
      // Moves the index to the shared list: with 100 vertices already there, index 5 becomes 105.
      out.indices.push_back(static_cast<std::uint32_t>(first) + k);
    }
  } else {
    // Without indices, every three vertices in a row form a triangle, and the list is written out
    // so that the result is indexed in both cases.
    if (n % 3 != 0) Fail("mesh: " + std::to_string(n) + " vertices is not a whole number of triangles");
    for (std::size_t i = 0; i < n; ++i) out.indices.push_back(static_cast<std::uint32_t>(first + i));
  }
}

// Takes just the base colour and its texture. A mesh without a material keeps the asset's default
// colour, and one without a texture leaves the texture fields untouched.
void LoadMaterial(const tinygltf::Model& m, int materialIndex, ModelAsset& out) {
  if (materialIndex < 0) return;
  if (materialIndex >= static_cast<int>(m.materials.size())) Fail("mesh names material " + std::to_string(materialIndex) + ", which does not exist");
  const tinygltf::Material& mat = m.materials[static_cast<std::size_t>(materialIndex)];
  const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
  if (f.size() == 4) out.baseColor = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3]));
  // Written so that NaN, infinity and negative parts fail. Values above 1 are accepted.
  for (int c = 0; c < 4; ++c)
    if (!std::isfinite(out.baseColor[c]) || out.baseColor[c] < 0.0f) Fail("material '" + mat.name + "': base colour is not a colour");
  const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
  if (tex < 0) return;
  if (tex >= static_cast<int>(m.textures.size())) Fail("material '" + mat.name + "' names texture " + std::to_string(tex) + ", which does not exist");
  const int source = m.textures[static_cast<std::size_t>(tex)].source;
  if (source < 0 || source >= static_cast<int>(m.images.size())) Fail("texture " + std::to_string(tex) + " has no image");
  const tinygltf::Image& img = m.images[static_cast<std::size_t>(source)];
  // An image held in the binary file has a buffer view; one without it refers to data elsewhere
  // and is refused.
  if (img.bufferView < 0) Fail("image " + std::to_string(source) + " is not embedded in the file");
  if (img.mimeType != "image/png") Fail("image " + std::to_string(source) + " is " + (img.mimeType.empty() ? "of no type" : img.mimeType) + ", expected image/png");
  if (img.width <= 0 || img.height <= 0 || img.image.empty()) Fail("image " + std::to_string(source) + " could not be decoded");
  if (img.width > kMaxTextureSide || img.height > kMaxTextureSide)
    Fail("image " + std::to_string(source) + " is " + std::to_string(img.width) + "x" + std::to_string(img.height) +
         "; at most " + std::to_string(kMaxTextureSide) + " on a side");
  if (img.bits != 8 || img.component < 1 || img.component > 4) Fail("image " + std::to_string(source) + " is not an 8-bit image");
  const auto pixels = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
  // The copy below reads width * height * component bytes, so a shorter image would be read past
  // its end.
  if (img.image.size() < pixels * static_cast<std::size_t>(img.component)) Fail("image " + std::to_string(source) + " is shorter than its size");
  out.textureWidth = img.width;
  out.textureHeight = img.height;
  out.texturePixels.resize(pixels * 4);
  const auto comp = static_cast<std::size_t>(img.component);
  for (std::size_t i = 0; i < pixels; ++i) {
    const unsigned char* s = &img.image[i * comp];
    std::uint8_t* d = &out.texturePixels[i * 4];
    // Widens every layout to RGBA. One component is grey, two are grey and alpha, three are RGB.
    // Grey 200 becomes (200, 200, 200, 255), and grey with alpha (200, 128) becomes (200, 200,
    // 200, 128).
    d[0] = s[0];
    d[1] = comp >= 3 ? s[1] : s[0];
    d[2] = comp >= 3 ? s[2] : s[0];
    d[3] = comp == 4 ? s[3] : comp == 2 ? s[1] : 255;
  }
}

// Makes one clip per animation and one track per channel. Channels must aim at joints, so this
// needs the map that LoadSkeleton filled.
void LoadClips(const tinygltf::Model& m, const std::vector<int>& jointOfNode, ModelAsset& out) {
  std::set<std::string> names;
  for (std::size_t a = 0; a < m.animations.size(); ++a) {
    const tinygltf::Animation& anim = m.animations[a];
    AnimationClip clip;
    clip.name = anim.name.empty() ? "clip" + std::to_string(a) : anim.name;
    const std::string where = "clip '" + clip.name + "'";
    // FindClip returns the first match, so a second clip of the same name could never be found by
    // it. A made-up name such as "clip3" takes part in this check too.
    if (!names.insert(clip.name).second) Fail("two clips are called '" + clip.name + "'");
    for (const tinygltf::AnimationChannel& ch : anim.channels) {
      if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size())) Fail(where + ": a channel names a sampler that does not exist");
      if (ch.target_node < 0 || ch.target_node >= static_cast<int>(m.nodes.size())) Fail(where + ": a channel names a node that does not exist");
      const int joint = jointOfNode[static_cast<std::size_t>(ch.target_node)];
      if (joint < 0) Fail(where + ": animates " + NodeName(m, ch.target_node) + ", which is not a joint of the skin");
      ClipTrack track;
      track.joint = joint;
      // Number of floats per key: three for translation and scale, four for a rotation quaternion.
      int width = 3;
      if (ch.target_path == "translation") track.path = ClipTrack::Path::Translation;
      else if (ch.target_path == "scale") track.path = ClipTrack::Path::Scale;
      else if (ch.target_path == "rotation") {
        track.path = ClipTrack::Path::Rotation;
        width = 4;
      } else Fail(where + ": animates '" + ch.target_path + "', which the game does not play");
      const tinygltf::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(ch.sampler)];
      // A missing interpolation counts as LINEAR. Other modes, such as CUBICSPLINE, fail because
      // SampleClip knows only stepping and straight blending.
      if (s.interpolation == "STEP") track.step = true;
      else if (!s.interpolation.empty() && s.interpolation != "LINEAR") Fail(where + ": interpolation " + s.interpolation + " is not supported");
      AccessorReader in(m, s.input, where + " key times", {TINYGLTF_TYPE_SCALAR}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
      AccessorReader outv(m, s.output, where + " key values", {width == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3},
                          {TINYGLTF_COMPONENT_TYPE_FLOAT});
      // SampleClip uses one index for both times and values, so the two lists must be equally
      // long.
      outv.ExpectCount(in.Count(), "one per key time");
      track.times.resize(in.Count());
      track.values.resize(in.Count(), glm::vec4(0.0f));
      for (std::size_t k = 0; k < in.Count(); ++k) {
        in.Finite<1>(k, &track.times[k]);
        if (track.times[k] < 0.0f) Fail(where + ": key time " + std::to_string(track.times[k]) + " is negative");
        // Times must rise strictly: SampleClip searches them as a sorted list and divides by the
        // gap between neighbours, which equal times would make zero.
        if (k > 0 && !(track.times[k] > track.times[k - 1])) Fail(where + ": key times must rise (key " + std::to_string(k) + ")");
        float v[4] = {0, 0, 0, 0};
        if (width == 4) {
          outv.Finite<4>(k, v);
          const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
          // A quaternion of almost no length has no direction to normalise, and dividing by it
          // would give huge or non-finite values.
          if (len < 1e-4f) Fail(where + ": rotation key " + std::to_string(k) + " is not a rotation");
          for (float& c : v) c /= len;
        } else {
          outv.Finite<3>(k, v);
        }
        track.values[k] = glm::vec4(v[0], v[1], v[2], v[3]);
      }
      // The clip lasts until the latest final key of its tracks. Tracks ending at 0.8 s and 1.2 s
      // give 1.2 s, and the shorter one holds its last value for the rest. A clip without channels
      // keeps its initial duration.
      clip.duration = std::max(clip.duration, track.times.back());
      clip.tracks.push_back(std::move(track));
    }
    out.clips.push_back(std::move(clip));
  }
}

}  // namespace

// Compares names exactly, case included. Returns the first match when joints share a name, or -1
// when there is none, so callers must test before using it as an index.
int Skeleton::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

int ModelAsset::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns either a model or an error text, never both. Exceptions from the checks, and standard
// exceptions from the parser, are turned into that text.
ModelLoadResult LoadModelFromMemory(const std::uint8_t* data, std::size_t size) {
  ModelLoadResult result;
  if (data == nullptr || size < 20) {
    result.error = "too short to be a glTF binary (" + std::to_string(size) + " bytes)";
    return result;
  }
  if (size > kMaxFileBytes) {
    result.error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return result;
  }
  tinygltf::TinyGLTF gltf;
  tinygltf::Model m;
  std::string err;
  std::string warn;
  bool ok = false;
  // The parser gets its own guard because it may throw standard exceptions on broken input, while
  // the checks further down throw Bad.
  try {
    ok = gltf.LoadBinaryFromMemory(&m, &err, &warn, data, static_cast<unsigned int>(size));
  } catch (const std::exception& e) {
    err = e.what();
  }
  // The parser's messages can span lines. Trailing line ends and blanks are cut and inner line
  // ends become semicolons, so the error fits on one line of a log.
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    for (char& c : err)
      if (c == '\n') c = ';';
    result.error = err.empty() ? "not a valid glTF binary" : err;
    return result;
  }
  auto asset = std::make_shared<ModelAsset>();
  try {
    // Comes first because it rules out loops and bad child numbers before LoadSkeleton follows the
    // parent links.
    const std::vector<int> parents = NodeParents(m);
    // The model is the first node that carries a mesh (a skinned one if there is any).
    int meshNode = -1;
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
      if (m.nodes[i].mesh < 0) continue;
      // A skinned node replaces an unskinned choice, but not an earlier skinned one. If node 2 has
      // a plain mesh and nodes 4 and 6 have skinned ones, the choice goes from 2 to 4 and stays
      // there.
      if (meshNode < 0 || (m.nodes[i].skin >= 0 && m.nodes[static_cast<std::size_t>(meshNode)].skin < 0)) meshNode = static_cast<int>(i);
    }
    if (meshNode < 0) Fail("no node carries a mesh");
    const tinygltf::Node& node = m.nodes[static_cast<std::size_t>(meshNode)];
    if (node.mesh >= static_cast<int>(m.meshes.size())) Fail("node " + NodeName(m, meshNode) + " names a mesh that does not exist");
    // A node without a skin has -1 and passes; LoadSkeleton then creates the implicit joint.
    if (node.skin >= static_cast<int>(m.skins.size())) Fail("node " + NodeName(m, meshNode) + " names a skin that does not exist");
    std::vector<int> jointOfNode;
    LoadSkeleton(m, node.skin, parents, *asset, jointOfNode);
    const tinygltf::Mesh& mesh = m.meshes[static_cast<std::size_t>(node.mesh)];
    if (mesh.primitives.empty()) Fail("mesh has no primitives");
    for (const tinygltf::Primitive& prim : mesh.primitives) LoadPrimitive(m, prim, node.skin >= 0, asset->skeleton.Count(), *asset);
    // The asset has a single material, so the first primitive's is used for the whole mesh and
    // those of the others are ignored.
    LoadMaterial(m, mesh.primitives.front().material, *asset);
    LoadClips(m, jointOfNode, *asset);
    // There is at least one vertex by now: the mesh has a primitive, and AccessorReader refuses
    // empty accessors. The bounds cover the vertices as stored in the file, so an animated pose
    // may reach outside them.
    asset->boundsMin = glm::vec3(asset->vertices.front().position[0], asset->vertices.front().position[1], asset->vertices.front().position[2]);
    asset->boundsMax = asset->boundsMin;
    for (const SkinnedVertex& v : asset->vertices) {
      const glm::vec3 p(v.position[0], v.position[1], v.position[2]);
      asset->boundsMin = glm::min(asset->boundsMin, p);
      asset->boundsMax = glm::max(asset->boundsMax, p);
    }
  } catch (const Bad& bad) {
    result.error = bad.what;
    return result;
  }
  result.model = std::move(asset);
  return result;
}

}  // namespace platform
