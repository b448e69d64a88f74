/*
 * Opens the raid history popup over prepared records and checks the rows it builds. Records are
 * stored oldest first while the rows run newest first, so row p shows record n - 1 - p, and at
 * most 20 rows are built. The seen count in the record decides which rows are marked as new. Each
 * row turns one record into a name, a description, an age and an icon for the kind of raid.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/raids/HistoryItem.h"
#include "game/raids/HistoryPopup.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using raids_test::RaidsTest;

// Supplies numbered records and opens the popup, so that a row's text tells which record it came
// from.
class RaidHistory : public RaidsTest {
 protected:
  eng::DateTime Now() { return TimeSystem::GetCurTime(); }
  // n attacks on blocks, one a minute, the newest a minute ago; bot i is named "Bot{i}".
  void AddRaids(int n) {
    // For n = 3 the bots 0, 1 and 2 raided three, two and one minutes ago, which gives the
    // oldest-first order the popup expects. Avatars stay within 1 to 20.
    for (int i = 0; i < n; ++i)
      record->BotAttackRecords.emplace_back("bot" + std::to_string(i), "Bot" + std::to_string(i), 1 + i % 20,
                                            E_BotAttackType::Attack, i, Now().AddMinutes(i - n));
  }
  HistoryPopup& Open() {
    eng::GameObject& go = HistoryPopup::Build(nullptr);
    // A frame has to run after the build before the tests read the rows.
    Frames(1);
    return *go.GetComponent<HistoryPopup>();
  }
  // Gives null when the row has no such child; TextOf relies on the child being there.
  static eng::GameObject* Child(eng::GameObject& row, const char* name) {
    eng::Transform* t = row.GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
  }
  static std::string TextOf(eng::GameObject& row, const char* name) {
    return Child(row, name)->GetComponent<eng::Text>()->GetText();
  }
  void SetSeen(int n) { record->CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount] = n; }
};

// With an empty history the message takes the place of the rows.
TEST_F(RaidHistory, NoRecordShowsTheEmptyMessage) {
  HistoryPopup& popup = Open();
  EXPECT_TRUE(popup.Rows().empty());
  EXPECT_TRUE(eng::GameObject::Find("PopupHistory/Panel/EmptyMessage")->ActiveSelf());
  EXPECT_EQ(eng::GameObject::Find("HistoryRow_0"), nullptr);
}

TEST_F(RaidHistory, NewestTwentyRowsWithTheUnseenMarked) {
  struct Case {
    int records;
    int seen;
    // The number of records beyond the seen count, for example 35 - 30 = 5.
    int marked;
  };
  for (const Case c : {Case{35, 30, 5}, Case{100, 97, 3}, Case{3, 0, 3}, Case{25, 25, 0}}) {
    SCOPED_TRACE(c.records);
    record->BotAttackRecords.clear();
    AddRaids(c.records);
    SetSeen(c.seen);
    HistoryPopup& popup = Open();
    // A history of 3 gives 3 rows, one of 35 is cut to 20.
    const int rows = std::min(c.records, HistoryPopup::MAX_ROWS);
    ASSERT_EQ(static_cast<int>(popup.Rows().size()), rows);
    EXPECT_FALSE(popup.emptyMessageObject->ActiveSelf());
    for (int p = 0; p < rows; ++p) {
      eng::GameObject& row = *popup.Rows()[static_cast<std::size_t>(p)].TryGet();
      EXPECT_EQ(row.Name(), "HistoryRow_" + std::to_string(p));
      EXPECT_EQ(&row.GetTransform().Parent()->GetGameObject(),
                eng::GameObject::Find("PopupHistory/Panel/Scroll/Content"));
      // With 35 records the first row shows Bot34 and the last one Bot15.
      EXPECT_EQ(TextOf(row, "NameText"), "Bot" + std::to_string(c.records - 1 - p));
      EXPECT_EQ(row.GetComponent<HistoryItem>()->RecordIndex(), c.records - 1 - p);
      // The unseen records are the newest, so the marks fill the top rows without a gap.
      EXPECT_EQ(Child(row, "NewIcon")->ActiveSelf(), p < c.marked) << p;
    }
    // Removed at once, so that the search by path in the next case cannot find this popup.
    eng::DestroyImmediate(popup.GetGameObject());
  }
}

TEST_F(RaidHistory, RowsTellWhatHappenedWithTheKindsIcon) {
  // One record of each kind: a steal with its amount, an attack without a block index, which
  // counts as held by the shield, and an attack that hit block 7.
  record->BotAttackRecords = {
      BotAttackRecord("a", "<b>Sly</b>", 4, E_BotAttackType::Steal, LargeNumber(1234), Now().AddHours(-3)),
      BotAttackRecord("b", "Brick", 5, E_BotAttackType::Attack, Now().AddHours(-2)),
      BotAttackRecord("c", "Drill", 6, E_BotAttackType::Attack, 7, Now().AddHours(-1)),
  };
  HistoryPopup& popup = Open();
  ASSERT_EQ(popup.Rows().size(), 3u);
  struct Expect {
    const char* name;
    const char* desc;
    const char* time;
    bool steal, attack, shield;
  };
  // Listed newest first, the reverse of the records above.
  const Expect expected[] = {
      {"Drill", "attacked your ground!", "1h ago", false, true, false},
      {"Brick", "tried to attack, but your shield held!", "2h ago", false, false, true},
      {"<b>Sly</b>", "stole 1,234 coins!", "3h ago", true, false, false},
  };
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    eng::GameObject& row = *popup.Rows()[p].TryGet();
    const Expect& e = expected[p];
    EXPECT_EQ(TextOf(row, "NameText"), e.name);
    // Nicknames are shown literally, so the tags in "<b>Sly</b>" must not be read as formatting.
    EXPECT_FALSE(Child(row, "NameText")->GetComponent<eng::Text>()->RichTextEnabled());
    EXPECT_EQ(TextOf(row, "DescText"), e.desc);
    EXPECT_EQ(TextOf(row, "TimeText"), e.time);
    EXPECT_EQ(Child(row, "StealIcon")->ActiveSelf(), e.steal);
    EXPECT_EQ(Child(row, "AttackIcon")->ActiveSelf(), e.attack);
    EXPECT_EQ(Child(row, "ShieldIcon")->ActiveSelf(), e.shield);
  }
  // The rows go with the popup.
  eng::Ref<eng::GameObject> first = popup.Rows()[0];
  // Unlike DestroyImmediate this is followed by a frame, after which the reference to the row must
  // be empty.
  eng::Destroy(popup.GetGameObject());
  Frames(1);
  EXPECT_FALSE(first);
}

// Ages are cut down to the largest full unit: 59 minutes and 59 seconds is still "59m ago".
// Anything under a second, even a time in the future, reads "1s ago".
TEST_F(RaidHistory, TimeAgoBoundaries) {
  struct Case {
    double secondsAgo;
    const char* text;
  };
  const Case cases[] = {
      {59, "59s ago"},       {60, "1m ago"},  {59 * 60 + 59, "59m ago"}, {23 * 3600 + 59 * 60, "23h ago"},
      {24 * 3600, "1d ago"}, {0.2, "1s ago"}, {-30, "1s ago"},           {3 * 86400 + 7, "3d ago"}};
  for (const Case& c : cases)
    EXPECT_EQ(HistoryItem::GetTimeAgoText(Now().AddSeconds(-c.secondsAgo)), c.text) << c.secondsAgo;
}

// A null record must leave the row hidden and its description empty instead of failing.
TEST_F(RaidHistory, AMissingRecordHidesTheRow) {
  eng::GameObject& row = HistoryItem::Build(nullptr);
  HistoryItem& item = *row.GetComponent<HistoryItem>();
  item.SetData(nullptr, 0);
  EXPECT_FALSE(row.ActiveSelf());
  EXPECT_EQ(item.GetDescriptionText(), "");
}

}  // namespace
