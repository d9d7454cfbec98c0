// The spoken word for a placed picture and the spoken instruction of a sub-level.
#include "play_fixture.h"

namespace {

// Each test reads the audio log rather than listening for calls: played() notes how long the log
// is, makes the call and looks at what was added, so sounds from earlier cases don't count.
class VoiceTest : public PlayFixture {
protected:
    // What one call made the scene play ("" for nothing).
    template <class F>
    std::string played(F call) {
        const std::size_t before = audio().effects().size();
        call();
        const auto& effects = audio().effects();
        if (effects.size() == before) return "";
        // A call that adds two sounds fails here, but the test carries on with the last of them.
        EXPECT_EQ(effects.size(), before + 1);
        return effects.back().file;
    }
    // The row of ml.sl, or one that says nothing where there is no such sub-level.
    static const levels::SubLevelSpec* rowOf(int ml, int sl) {
        // Static, because the caller keeps a pointer to it after the return. It also means the
        // spec is never null, even for a sub-level without a row.
        static const levels::SubLevelSpec none{};
        const levels::SubLevelSpec* row = levels::findSubLevel({ml, sl});
        return row ? row : &none;
    }
};

TEST_F(VoiceTest, PlayVocalSpeaksTheWordOfTheTagInTheLevel) {
    struct Case {
        int ml, sl, tag;
        const char* file;
    };
    const Case cases[] = {
        {1, 1, 1, "circle.mp3"},          {1, 1, 2, "square.mp3"},          {1, 1, 3, ""},
        {1, 2, 2, "triangle.mp3"},        {1, 2, 3, "square.mp3"},          {1, 3, 2, "Triangle_Object.mp3"},
        {1, 4, 1, "dimond.mp3"},          {1, 4, 2, "ovel.mp3"},            {1, 4, 3, "hexagone.mp3"},
        {1, 4, 4, "rectangle.mp3"},       {1, 5, 4, "Rectangle_Object.mp3"}, {1, 5, 1, "Diamond_Object.mp3"},
        {2, 1, 2, "Purple_Color.mp3"},    {2, 2, 2, "Blue_Color.mp3"},      {2, 2, 4, "Yellow_Color.mp3"},
        {2, 3, 1, "Purple_Color.mp3"},    {2, 3, 3, ""},                    {3, 1, 1, "Fruits.mp3"},
        {3, 2, 2, "Vegetables.mp3"},      {4, 1, 1, "animal.mp3"},          {4, 2, 2, "bird.mp3"},
        {5, 1, 1, "BigObject.mp3"},       {5, 1, 2, "smallobject.mp3"},     {6, 1, 1, "roadvehicles.mp3"},
        {6, 1, 2, "airvehicles.mp3"},     {7, 1, 1, ""},                    {8, 1, 2, ""},
        {1, 1, 0, ""},                    {1, 4, -1, ""},                   {1, 4, 5, ""},
        {3, 3, 1, ""},                    {9, 1, 1, ""},
    };
    // The scene is built but never run, so no intro adds sounds of its own, and one object serves
    // all the cases.
    GamePlay g(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl << " tag " << c.tag);
        g.mainLevel = c.ml;
        g.subLevel = c.sl;
        // Numbers and row are set together so that they name the same sub-level whichever of them
        // the call reads.
        g.spec = rowOf(c.ml, c.sl);
        EXPECT_EQ(played([&] { g.playVocal(c.tag); }), c.file);
    }
}

TEST_F(VoiceTest, PlayInstructionFollowsTheRuleOfEachLevel) {
    struct Case {
        int ml, sl;
        const char* file;
    };
    const Case cases[] = {
        {1, 1, "instruction_1.mp3"},   {1, 2, "instruction_1.mp3"},   {1, 3, "instruction_1_1.mp3"},
        {1, 4, "instruction_1.mp3"},   {1, 5, "instruction_1_1.mp3"}, {2, 1, "instruction_2.mp3"},
        {2, 2, "instruction_2_1.mp3"}, {2, 3, "instruction_2_2.mp3"}, {3, 1, "instruction_3_1.mp3"},
        {3, 2, "instruction_3_2.mp3"}, {4, 1, "instruction_4_1.mp3"}, {4, 2, "instruction_4_2.mp3"},
        {5, 1, "instruction_5.mp3"},   {6, 1, "instruction_6.mp3"},   {7, 1, "instruction_7_1.mp3"},
        {7, 2, "instruction_7_2.mp3"}, {8, 1, "instruction_8.mp3"},
    };
    GamePlay g(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ml << "." << c.sl);
        g.mainLevel = c.ml;
        g.subLevel = c.sl;
        g.spec = rowOf(c.ml, c.sl);
        EXPECT_EQ(played([&] { g.playInstruction(); }), c.file);
    }
}

TEST_F(VoiceTest, WithVoiceOffAWholeSubLevelIsSilent) {
    // Set before the scene starts, so that the intro is covered by the silence too.
    store().setBool("isVoiceOn", false);
    GamePlay* g = start(1, 4);
    skipIntro();
    dropAt(*g, 0, g->targetPositions[1]);  // a wrong drop: no try-again either
    seconds(0.5);
    ASSERT_EQ(g->dragObjects[0]->position(), g->startPositions[0]);
    placeAll(*g);
    seconds(3.4 + 1.5);
    ASSERT_TRUE(g->levelCompleteLayer->isVisible());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(audio().effects().empty()) << audio().effects().front().file;

    // Switched on again, the next effect sounds at once (the scene's own sub-level, 1.4, though SubLevel
    // already names the next one).
    store().setBool("isVoiceOn", true);
    EXPECT_EQ(SubLevel, 5);
    // The file tells the two sub-levels apart: tag 1 is dimond.mp3 in 1.4 but Diamond_Object.mp3
    // in 1.5.
    g->playVocal(1);
    EXPECT_EQ(effectFiles(), std::vector<std::string>{"dimond.mp3"});
}

} // namespace
