#pragma once
// The Bullet headers, seen as system headers so that their warnings stay out of our build.
#pragma GCC system_header
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
