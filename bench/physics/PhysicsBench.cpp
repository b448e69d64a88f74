// Physics: one fixed step of the main scene with 200 bodies at rest and 30 falling, and
// 10,000 raycasts against 200 colliders.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Seconds passed as the length of each frame, so that a frame carries one fixed step.
constexpr double kStep = 0.02;

struct World {
  testing_support::EngineHarness harness;
  // Non-owning pointers, used to count sleepers after settling.
  std::vector<eng::Rigidbody*> resting;

  // GameObject::Create takes no engine argument, so the harness member has to be constructed
  // before this body runs. The ground's top face lies at y = 0 and reaches 20 units each way.
  World() {
    eng::GameObject& ground = eng::GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>().SetSize({40, 1, 40});
    // 200 bodies side by side on the ground: boxes and spheres, 15 x 14 minus 10.
    for (int i = 0; i < 200; ++i) {
      eng::GameObject& go = eng::GameObject::Create("Resting");
      // Column i % 15, row i / 15, two units apart: i = 199 is column 4, row 13, at x = -7, z =
      // 12.
      go.GetTransform().SetPosition(
          {-15.f + 2.f * static_cast<float>(i % 15), 0.5f, -14.f + 2.f * static_cast<float>(i / 15)});
      // Rows hold 15, an odd number, so boxes and spheres alternate along both axes.
      if (i % 2)
        go.AddComponent<eng::SphereCollider>();
      else
        go.AddComponent<eng::BoxCollider>();
      resting.push_back(&go.AddComponent<eng::Rigidbody>());
    }
  }
  void Frame() { harness.Frames(1, kStep); }
  // 200 steps of 0.02 s give the bodies 4 simulated seconds to come to rest before timing.
  void Settle() {
    for (int i = 0; i < 200; ++i) Frame();
  }
};

void BM_StepRestingAndFalling(benchmark::State& state) {
  World world;
  world.Settle();
  // Counted before the timed loop, so the counter describes the settled start.
  int asleep = 0;
  for (eng::Rigidbody* body : world.resting) asleep += body->IsSleeping();
  // 30 bodies in free fall beside the ground (nothing under them, so they fall all along).
  for (int i = 0; i < 30; ++i) {
    eng::GameObject& go = eng::GameObject::Create("Falling");
    go.GetTransform().SetPosition({100.f + 3.f * static_cast<float>(i), 1000.f, 0});
    go.AddComponent<eng::BoxCollider>();
    go.AddComponent<eng::Rigidbody>();
  }
  for (auto _ : state) world.Frame();
  state.counters["asleep"] = asleep;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepRestingAndFalling)->Unit(benchmark::kMicrosecond);

void BM_Raycasts(benchmark::State& state) {
  World world;
  world.Settle();
  // The fixed seed repeats the same rays on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-16.f, 16.f);
  std::vector<eng::Ray> rays;
  // Falling 10 units to y = 0 shifts a ray by 1 in x and 0.5 in z, so one that misses the bodies
  // still meets the ground.
  for (int i = 0; i < 10000; ++i)
    rays.emplace_back(eng::Vector3(coordinate(random), 10, coordinate(random)), eng::Vector3(0.1f, -1, 0.05f));
  int hits = 0;
  for (auto _ : state) {
    eng::RaycastHit hit;
    for (const eng::Ray& ray : rays) hits += eng::Physics::Raycast(ray, hit);
    benchmark::DoNotOptimize(hits);
  }
  // Items are single rays, 10,000 per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
