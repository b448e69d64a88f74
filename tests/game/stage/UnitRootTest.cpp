/*
 * Checks the health, state and listener rules of UnitRoot through the small Attacker unit. Damage
 * lowers the health and may switch the unit to Die, a state change is passed to the listeners in
 * order, and AttackTo joins the two by hitting a target and then resetting the attacker. Null
 * targets are refused with an exception.
 */
#include "tests/game/stage/GroundTestSupport.h"

namespace {

using ground_test::Attacker;

class UnitRootTest : public testing_support::EngineTest {
 protected:
  Attacker& Unit(const char* name, double hp) {
    auto& u = eng::GameObject::Create(name).AddComponent<Attacker>();
    // Also refills the health that is left, as the healed unit further down shows, so every unit
    // starts full.
    u.SetMaxHp(LargeNumber(hp));
    return u;
  }
};

}  // namespace

TEST_F(UnitRootTest, AUnitDiesBelowOneAndEveryLaterHitNotifiesItsListenersAgain) {
  struct Case {
    double hp, damage;
    bool dies;
  };
  // The limit is 1 and not 0: 10 - 9 = 1 survives, while 10 - 9.001 = 0.999 dies.
  for (const Case c : {Case{10, 9, false}, Case{10, 9.001, true}, Case{10, 9.5, true}, Case{10, 20, true}}) {
    Attacker& target = Unit("Target", c.hp);
    std::vector<E_UnitState> told;
    target.AddOnStateChanged(UnitRoot::MakeStateCallback([&](E_UnitState s) { told.push_back(s); }));
    target.ApplyDamage(LargeNumber(c.damage));
    EXPECT_EQ(target.GetState() == E_UnitState::Die, c.dies) << c.hp << " - " << c.damage;
    EXPECT_EQ(target.GetGameObject().ActiveSelf(), !c.dies) << "dying hides the unit";
    if (c.dies) {
      target.ApplyDamage(LargeNumber(1));
      EXPECT_EQ(told, (std::vector<E_UnitState>{E_UnitState::Die, E_UnitState::Die}));
      // For 20 damage this is 10 - 20 - 1 = -11.
      EXPECT_NEAR(target.GetLeftHp().ToDouble(), c.hp - c.damage - 1, 1e-9) << "health is never clamped";
    }
    eng::DestroyImmediate(target.GetGameObject());
  }

  Attacker& healed = Unit("Healed", 10);
  healed.ApplyDamage(LargeNumber(4));
  healed.SetMaxHp(LargeNumber(10));
  EXPECT_EQ(healed.GetLeftHp(), LargeNumber(10));
  healed.SetLeftHp(LargeNumber(-5));
  EXPECT_EQ(healed.GetState(), E_UnitState::Idle) << "SetLeftHp checks nothing";
}

TEST_F(UnitRootTest, ListenersAreToldInOrderAndOneAddedTwiceIsToldOnceAndRemovedOnce) {
  Attacker& unit = Unit("Unit", 10);
  std::vector<std::string> told;
  // The handle is kept because removal needs the same callback that was added.
  auto a = UnitRoot::MakeStateCallback([&](E_UnitState) { told.push_back("a"); });
  auto b = UnitRoot::MakeStateCallback([&](E_UnitState) { told.push_back("b"); });
  unit.AddOnStateChanged(a);
  unit.AddOnStateChanged(b);
  unit.AddOnStateChanged(a);  // moves to the end
  unit.SetState(E_UnitState::Attack);
  EXPECT_EQ(told, (std::vector<std::string>{"b", "a"}));
  unit.RemoveOnStateChanged(a);
  unit.RemoveOnStateChanged(a);  // not registered: nothing
  EXPECT_EQ(unit.StateListenerCount(), 1);
  unit.RemoveOnStateChanged(b);
  EXPECT_EQ(unit.StateListenerCount(), 0);
}

TEST_F(UnitRootTest, AttackToHitsThroughTheTargetsClassAndReturnsTheAttackerToIdle) {
  Attacker& drill = Unit("Drill", 100);
  drill.damage = LargeNumber(50);
  Attacker& block = Unit("Block", 30);
  E_UnitState seenByBlock = E_UnitState::Idle;
  // Runs during the hit itself, so it can check that the unit was hidden before its listeners were
  // told.
  block.AddOnStateChanged(UnitRoot::MakeStateCallback([&](E_UnitState s) {
    seenByBlock = s;
    EXPECT_FALSE(block.GetGameObject().ActiveSelf()) << "listeners see the dead unit hidden";
  }));
  // Puts the attacker in a state other than Idle first; otherwise the return to Idle below would
  // prove nothing.
  drill.SetState(E_UnitState::Attack);
  drill.AttackTo(&block);
  EXPECT_EQ(seenByBlock, E_UnitState::Die);
  EXPECT_EQ(drill.GetState(), E_UnitState::Idle) << "back to Idle even when the hit killed";
  EXPECT_THROW(drill.AttackTo(nullptr), std::invalid_argument);
  EXPECT_THROW(block.Hit(nullptr), std::invalid_argument);
}
