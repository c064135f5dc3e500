/*
 * Binds the three public members to the field names their type description uses.
 */
#include "platform/presentation/MeshRenderer.h"

namespace platform {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field<&MeshRenderer::mesh>("mesh").Field<&MeshRenderer::color>("color").Field<&MeshRenderer::material>("material");
}

}  // namespace platform
