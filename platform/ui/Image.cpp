/*
 * Ties Image's fields to the names the type registry knows them by, for loading from content.
 */
#include "platform/ui/Image.h"

namespace platform {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field<&Image::color>("color")
      .Field<&Image::texture>("texture")
      .Field<&Image::fillAmount>("fillAmount")
      .Field<&Image::cornerRadius>("cornerRadius")
      .Field<&Image::raycastTarget>("raycastTarget");
}

}  // namespace platform
