#pragma once
// The Bullet headers, seen as system headers so that their warnings stay out of our build.
#pragma GCC system_header
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
