/*
 * Gives scripts the settings of the planar reflection component as plain, writable fields.
 */
#include "render/api_topics.h"
#include "render/planar_reflection.h"
#include "script/api.h"

namespace corvane {

void DeclareReflection(Api& api) {
    // The first half of the dotted name is part of the string, so scripts need both halves;
    // leading underscores are kept as well.
    api.Class<PlanarReflection, SceneComponent>("PlanarReflection.PlanarReflection")
        .Field<&PlanarReflection::_targetPlaneRendererer>("_targetPlaneRendererer")
        .Field<&PlanarReflection::_reflectTexName>("_reflectTexName")
        .Field<&PlanarReflection::_scale>("_scale")
        .Field<&PlanarReflection::_clipPlaneOffset>("_clipPlaneOffset")
        .Field<&PlanarReflection::reflectMask>("reflectMask")
        .Field<&PlanarReflection::_mainCamera>("_mainCamera");
}

}  // namespace corvane
