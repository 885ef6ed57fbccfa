#pragma once
// Physics over Bullet: rigid bodies, colliders (solid and trigger), contact and trigger notifications,
// ray casts, physics layers with a collision matrix, a configurable joint and ray-suspension wheels.
// Units: metres, seconds, kilograms, degrees; y is up. Game code never sees Bullet: every Bullet object
// lives behind PhysicsWorld.
//
// Settings are public fields; the world reads them at every fixed step, so a change (a body made
// kinematic, a new mass, a wheel's torque) takes effect at the next step. Colliders and bodies join the
// world when enabled and leave it when disabled or destroyed. Objects moved by game code (SetPosition,
// SetParent, ...) are teleported in the simulation at the next step; ray casts see new colliders at once
// and moved ones after the next step (or after Physics::SyncTransforms()).
//
// The contract is split by concept: bodies, colliders, contacts, the joint, wheels and the world.
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel.h"
#include "engine/physics/world.h"
