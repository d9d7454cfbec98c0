// The sub-level table, row by row: the row's builder lays out what the row says (its objects, its targets,
// tags that name them, a shadow per object where objects go onto shadows, a zone for every target
// elsewhere), the scene shows the row's instruction, and every picture and voice the row names is in the
// pack. Then what is derived from the table: the counts and the list the command line prints.
#include "level_fixture.h"

#include "engine/assets.h"
#include "engine/label.h"
#include "levels/sub_levels.h"

#include <functional>

namespace {

// The texts of every label under node.
void collectTexts(const engine::Node& node, std::vector<std::string>& out) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) out.push_back(label->string());
    for (const engine::Node* child : node.children()) collectTexts(*child, out);
}

}  // namespace

namespace levels {
void PrintTo(const SubLevelSpec& row, std::ostream* os) { *os << row.id.text(); }
}  // namespace levels

namespace {

class SubLevelTableTest : public LevelFixture, public ::testing::WithParamInterface<levels::SubLevelSpec> {};

TEST_P(SubLevelTableTest, TheBuilderLaysOutWhatTheRowSays) {
    const levels::SubLevelSpec& row = GetParam();
    ASSERT_NE(row.build, nullptr);
    GamePlay& g = start(row.id.main, row.id.sub);
    frames(30);
    EXPECT_EQ(g.spec, levels::findSubLevel(row.id));

    ASSERT_EQ(count(), row.objects);
    ASSERT_EQ(static_cast<int>(g.targetPositions.size()), row.targets);
    for (int i = 0; i < count(); ++i) {
        const int tag = object(i)->tag();
        EXPECT_TRUE(tag >= 1 && tag <= row.targets) << "object " << i << " has tag " << tag;
    }

    const zones::SubLevelZones& z = zones::forSubLevel(row.id.main, row.id.sub);
    if (row.shadows) {
        EXPECT_EQ(static_cast<int>(g.shadowSprites.size()), row.objects);
        EXPECT_TRUE(z.zones.empty());
    } else {
        EXPECT_TRUE(g.shadowSprites.empty());
        for (int t = 1; t <= row.targets; ++t) EXPECT_NE(z.zoneOf(t), nullptr) << "no zone for target " << t;
    }

    std::vector<std::string> texts;
    collectTexts(g, texts);
    EXPECT_NE(std::string(row.instruction), "");
    EXPECT_NE(std::find(texts.begin(), texts.end(), row.instruction), texts.end()) << "the instruction is not shown";

    const engine::Assets& pack = engine().assets();
    EXPECT_TRUE(pack.exists(levels::backgroundPicture(row.id))) << levels::backgroundPicture(row.id);
    EXPECT_TRUE(pack.exists(row.instructionVoice)) << row.instructionVoice;
    for (int t = 1; t <= 4; ++t) {
        const std::string word = row.words[t - 1];
        if (word.empty()) continue;
        EXPECT_LE(t, row.targets) << word << " is for a tag no object has";
        EXPECT_TRUE(pack.exists(word)) << word;
    }
}

std::string rowName(const ::testing::TestParamInfo<levels::SubLevelSpec>& info) {
    return "ML" + std::to_string(info.param.id.main) + "_SL" + std::to_string(info.param.id.sub);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, SubLevelTableTest, ::testing::ValuesIn(levels::allSubLevels()), rowName);

TEST(SubLevelTable, CountsAndTheListAreTheTables) {
    int total = 0;
    for (int ml = 1; ml <= levels::mainLevelCount(); ++ml) {
        EXPECT_GE(levels::subLevelCount(ml), 1) << "main level " << ml;
        total += levels::subLevelCount(ml);
    }
    EXPECT_EQ(total, static_cast<int>(levels::allSubLevels().size()));
    EXPECT_EQ(levels::subLevelCount(0), 0);
    EXPECT_EQ(levels::subLevelCount(levels::mainLevelCount() + 1), 0);
    EXPECT_EQ(levels::subLevelRanges(), "1.1-1.5, 2.1-2.3, 3.1-3.2, 4.1-4.2, 5.1, 6.1, 7.1-7.2, 8.1");

    EXPECT_EQ(levels::findSubLevel({1, 6}), nullptr);
    EXPECT_EQ(levels::findSubLevel({0, 1}), nullptr);
    // A sub-level that shows an earlier one's background has that one's zones.
    EXPECT_EQ(levels::backgroundPicture({1, 3}), "level_1_sub_2.png");
    EXPECT_EQ(&zones::forSubLevel(1, 3), &zones::forSubLevel(1, 2));
    EXPECT_EQ(levels::backgroundPicture({1, 9}), "level_1_sub_9.png");
}

} // namespace
