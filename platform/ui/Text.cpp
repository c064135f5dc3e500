/*
 * Ties Text's fields to the names under which the type registry describes them.
 */
#include "platform/ui/Text.h"

namespace platform {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field<&Text::text>("text")
      .Field<&Text::fontSize>("fontSize")
      .Field<&Text::color>("color")
      .Field<&Text::alignment>("alignment")
      .Field<&Text::bold>("bold");
}

}  // namespace platform
