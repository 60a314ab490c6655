/*
 * Describes colliders, hit and collision records, and the physics queries to the scripting layer,
 * for 3D and 2D. Collider settings are bound as plain fields, which suffices because the physics
 * code reads them when a query or overlap step needs them. The records hand scripts the colliders
 * involved, with shortcuts to their objects, and the two static classes expose the queries
 * together with their default arguments.
 */
#include "engine/api.h"

#include "engine/graphics/mesh.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "script/api.h"

namespace corvane {

void DeclarePhysicsApi(Api& api) {
    api.Enum<QueryTriggerInteraction>("QueryTriggerInteraction",
                                      {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                       {"Ignore", QueryTriggerInteraction::Ignore},
                                       {"Collide", QueryTriggerInteraction::Collide}});

    // `bounds` is computed by a getter and cannot be assigned; it is empty while the collider
    // takes no part.
    api.Class<Collider, SceneComponent>("Collider")
        .Field<&Collider::isTrigger>("isTrigger")
        .Property<&Collider::bounds>("bounds");
    api.Class<BoxCollider, Collider>("BoxCollider")
        .Field<&BoxCollider::center>("center")
        .Field<&BoxCollider::size>("size");
    api.Class<SphereCollider, Collider>("SphereCollider")
        .Field<&SphereCollider::center>("center")
        .Field<&SphereCollider::radius>("radius");
    api.Class<MeshCollider, Collider>("MeshCollider").Field<&MeshCollider::sharedMesh>("sharedMesh");

    // `offset` is declared on the 2D base class, so box and polygon share it, whereas the 3D box
    // and sphere each bind a `center` of their own.
    api.Class<Collider2D, SceneComponent>("Collider2D")
        .Field<&Collider2D::isTrigger>("isTrigger")
        .Field<&Collider2D::offset>("offset");
    api.Class<BoxCollider2D, Collider2D>("BoxCollider2D").Field<&BoxCollider2D::size>("size");
    api.Class<PolygonCollider2D, Collider2D>("PolygonCollider2D").Field<&PolygonCollider2D::points>("points");

    // Has a constructor, so scripts can create one themselves. Its `transform` is that of the
    // collider hit, or null while `collider` is empty.
    api.Class<RaycastHit>("RaycastHit")
        .Constructor<>()
        .Field<&RaycastHit::collider>("collider")
        .Field<&RaycastHit::point>("point")
        .Field<&RaycastHit::normal>("normal")
        .Field<&RaycastHit::distance>("distance")
        .Property("transform",
                  [](RaycastHit& hit) { return hit.collider ? &hit.collider->transform() : nullptr; });

    // `collider` is the other party and `otherCollider` the receiver's own, so `gameObject` and
    // `transform` lead to the other object. Both go through `collider`, which must be set before
    // they are read.
    api.Class<Collision>("Collision")
        .Field<&Collision::collider>("collider")
        .Field<&Collision::otherCollider>("otherCollider")
        .Property("gameObject", [](Collision& record) { return &record.collider->sceneObject(); })
        .Property("transform", [](Collision& record) { return &record.collider->transform(); });
    api.Class<Collision2D>("Collision2D")
        .Field<&Collision2D::collider>("collider")
        .Field<&Collision2D::otherCollider>("otherCollider")
        .Property("gameObject", [](Collision2D& record) { return &record.collider->sceneObject(); })
        .Property("transform", [](Collision2D& record) { return &record.collider->transform(); });

    // The defaults stand for the trailing parameters in order, so they must follow any change to
    // the C++ signatures. `BoxCast` has one more than `Raycast`, the rotation, which comes before
    // the distance.
    api.StaticClass("Physics")
        .Static<Physics::Raycast>("Raycast", Default(kInfinity), Default(Physics::kDefaultRaycastLayers),
                                  Default(QueryTriggerInteraction::UseGlobal))
        .Static<Physics::BoxCast>("BoxCast", Default(kNoRotation), Default(kInfinity),
                                  Default(Physics::kDefaultRaycastLayers),
                                  Default(QueryTriggerInteraction::UseGlobal))
        .StaticProperty<Physics::queriesHitTriggers, Physics::SetQueriesHitTriggers>("queriesHitTriggers")
        .Constant("DefaultRaycastLayers", Physics::kDefaultRaycastLayers);

    // Uses the same default layer mask as the 3D queries, but has its own `queriesHitTriggers`
    // getter and setter.
    api.StaticClass("Physics2D")
        .Static<Physics2D::OverlapPoint>("OverlapPoint", Default(Physics::kDefaultRaycastLayers))
        .Static<Physics2D::OverlapPointAll>("OverlapPointAll", Default(Physics::kDefaultRaycastLayers))
        .StaticProperty<Physics2D::queriesHitTriggers, Physics2D::SetQueriesHitTriggers>("queriesHitTriggers")
        .Constant("DefaultRaycastLayers", Physics::kDefaultRaycastLayers);
}

}  // namespace corvane
