/*
 * Registers the abstract filter base for reflection, with no fields and no constructor.
 */
#include "vellum/filters/BitmapFilter.h"

#include "vellum/core/Reflect.h"

namespace vellum::filters {

VELLUM_DEFINE_CLASS(vellum::filters::BitmapFilter, "vellum.filters.BitmapFilter",
                    vellum::core::Object) {}

}  // namespace vellum::filters
