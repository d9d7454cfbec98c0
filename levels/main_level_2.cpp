// Main level 2, colour sorting: objects into colour trays (sub-level 1), from the slide onto the colour
// areas (sub-level 2) and onto the colour dogs (sub-level 3). Every object rests in its own slot of its
// target area; the slot lists are indexed by tag - 1 and by the object's name.
#include "play/game_play.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/level_builder_util.h"

#include <vector>

namespace {

using levels::Offset;

// Slots of one tag: entry n belongs to the object named n.
struct TagSlots {
    int tag;
    std::vector<Offset> points;
    std::vector<int> zOrders;
    std::vector<float> scales;
};

// One set of objects: picture pattern, tag and home of each picture number (1-based, in order).
struct ObjectSet {
    int set;
    const char* format;
    int tag;
    std::vector<Offset> homes;
    std::vector<int> listed;  // picture numbers: sub-level 1 those that pop in, sub-level 2 those hidden
};

bool contains(const std::vector<int>& numbers, int n) {
    for (int v : numbers)
        if (v == n) return true;
    return false;
}

void appendSlots(GamePlay& g, const std::vector<TagSlots>& slots) {
    for (const TagSlots& s : slots) {
        levels::appendPoints(g, g.slotPositions[s.tag - 1], s.points);
        g.slotZOrders[s.tag - 1].insert(g.slotZOrders[s.tag - 1].end(), s.zOrders.begin(), s.zOrders.end());
        g.slotScales[s.tag - 1].insert(g.slotScales[s.tag - 1].end(), s.scales.begin(), s.scales.end());
    }
}

void appendHomes(GamePlay& g, const std::vector<ObjectSet>& sets) {
    for (const ObjectSet& s : sets) levels::appendPoints(g, g.startPositions, s.homes);
}

// --- Sub-level 1: colour trays ----------------------------------------------------------------------------

const std::vector<TagSlots> kTraySlots = {
    // tag  slot points                                                         z-orders
    {1, {{-670, 50}, {-620, 108}, {-530, 40}, {-450, 110}, {-400, 50}}, {2, 1, 2, 1, 2}, {}},  // red
    {2, {{-110, 50}, {-70, 88}, {10, 30}, {70, 90}, {130, 40}}, {2, 1, 2, 1, 2}, {}},          // purple
    {3, {{420, 40}, {530, 40}, {660, 55}, {570, 115}, {440, 120}}, {2, 2, 2, 1, 1}, {}},       // yellow
};

const Offset kTrayTargets[] = {{-550, 20}, {0, 20}, {540, 20}};  // tags 1, 2, 3

const std::vector<ObjectSet> kTraySets = {
    // set  format                    tag  homes by picture number                                  pop-in
    {1, "LV_%d_Sub_1_S_1_%d.png", 2, {{-400, -385}, {-400, -385}, {-150, -530}, {-150, -530}, {-400, -385}},
     {1, 3}},
    {2, "LV_%d_Sub_1_S_2_%d.png", 1, {{75, -410}, {-140, -410}, {80, -530}, {-400, -530}, {450, -530}},
     {1, 2, 3, 4, 5}},
    {3, "LV_%d_Sub_1_S_3_%d.png", 3, {{-570, -530}, {270, -530}, {450, -380}, {270, -390}, {580, -520}},
     {1, 2, 3, 4, 5}},
};

void buildColourTrays(GamePlay& g) {
    auto* panel = levels::addDecor(g, "color_panel.png", {0, -870}, 0);
    panel->runAction(engine::moveTo(0.2, levels::at(g, {0, -440})));

    appendSlots(g, kTraySlots);
    levels::appendPoints(g, g.targetPositions, kTrayTargets);
    appendHomes(g, kTraySets);

    for (const ObjectSet& s : kTraySets) {
        for (int n = 1; n <= static_cast<int>(s.homes.size()); ++n) {
            const int z = g.slotZOrders[s.tag - 1][n - 1];
            auto* object = levels::addDragObject(g, levels::pictureName(s.format, g.mainLevel, n), z, s.tag, n - 1);
            object->setScale(0);
            if (contains(s.listed, n)) levels::growIn(object, 0.3, 1.0f);
        }
    }
}

// --- Sub-level 2: from the slide to the colour areas -------------------------------------------------------

const std::vector<TagSlots> kSlideSlots = {
    // tag  slot points, z-orders, scales
    {1, {{-730, 400}, {-600, 190}, {-300, 400}}, {2, 1, 2}, {0.7f, 0.8f, 0.7f}},  // blue
    {2,
     {{-840, -490}, {-550, -480}, {-810, -150}, {-470, -150}, {-530, -300}, {-800, -290}},
     {2, 2, 1, 1, 2, 1},
     {1.0f, 0.8f, 0.55f, 0.7f, 0.7f, 0.7f}},  // blue
    {3, {{220, 180}, {720, 180}, {400, 390}, {800, 395}}, {2, 2, 2, 2}, {0.7f, 0.7f, 0.7f, 0.6f}},  // yellow
    {4,
     {{560, -520}, {370, -120}, {810, -420}, {580, -180}, {460, -320}},
     {1, 1, 1, 1, 1},
     {0.6f, 0.7f, 0.7f, 0.7f, 0.7f}},  // yellow
};

const Offset kSlideTargets[] = {{-550, 420}, {-680, -290}, {540, 420}, {700, -420}};  // tags 1 to 4

const std::vector<ObjectSet> kSlideSets = {
    // set  format                    tag  homes by picture number                               hidden
    {1, "LV_%d_Sub_2_S_1_%d.png", 1, {{-150, 60}, {130, -500}, {-150, 60}}, {3}},
    {2, "LV_%d_Sub_2_S_2_%d.png", 2,
     {{-230, -480}, {-200, -480}, {-85, 240}, {-190, -120}, {-190, -120}, {10, -310}}, {1, 5}},
    {3, "LV_%d_Sub_2_S_3_%d.png", 3, {{-20, -50}, {-20, -50}, {-180, -290}, {-180, -290}}, {1, 3}},
    {4, "LV_%d_Sub_2_S_4_%d.png", 4, {{0, 140}, {70, -170}, {260, -515}, {-15, -515}, {180, -305}}, {}},
};

void buildSlideAreas(GamePlay& g) {
    appendSlots(g, kSlideSlots);
    levels::appendPoints(g, g.targetPositions, kSlideTargets);
    appendHomes(g, kSlideSets);

    for (const ObjectSet& s : kSlideSets) {
        for (int n = 1; n <= static_cast<int>(s.homes.size()); ++n) {
            const int z = g.slotZOrders[s.tag - 1][n - 1];
            auto* object = levels::addDragObject(g, levels::pictureName(s.format, g.mainLevel, n), z, s.tag, n - 1);
            object->setScale(g.slotScales[s.tag - 1][n - 1]);
            if (contains(s.listed, n)) object->setScale(0);
        }
    }
}

// --- Sub-level 3: colour dogs ------------------------------------------------------------------------------

const Offset kPurpleDogSlots[] = {{-550, -380}, {-720, -490}, {-300, -520}, {-840, -370},
                                  {-650, -240}, {-530, -270}, {-770, -280}, {-530, -520},
                                  {-650, -360}, {-120, -300}, {-860, -520}, {-140, -450}};
const Offset kYellowDogSlots[] = {{520, -400}, {720, -520}, {370, -520}, {810, -420}, {650, -280}, {500, -260},
                                  {800, -300}, {560, -520}, {650, -400}, {110, -300}, {860, -520}, {120, -460}};

const Offset kDogTargets[] = {{-365, -330}, {300, -330}};  // tags 1, 2

const Offset kDogPanelPlaces[] = {{-360, 400}, {-120, 400}, {120, 400}, {360, 400}};

// First homes, overwritten before they matter: pictures 7 to 12 repeat the points of pictures 1 to 6.
const std::vector<ObjectSet> kDogSets = {
    {1, "LV_%d_Sub_3_S_1_%d.png", 1,
     {{-780, 440}, {-800, -450}, {-50, 520}, {650, 450}, {740, -480}, {-50, -520},
      {-780, 440}, {-800, -450}, {-50, 520}, {650, 450}, {740, -480}, {-50, -520}}, {}},
    {2, "LV_%d_Sub_3_S_2_%d.png", 2,
     {{-830, -90}, {830, 90}, {340, 520}, {-380, 515}, {-380, -530}, {340, -530},
      {-830, -90}, {830, 90}, {340, 520}, {-380, 515}, {-380, -530}, {340, -530}}, {}},
};

// dragObjects shown on panel places 1 to 4: purple pictures 1 and 6, yellow pictures 2 and 4.
const int kDogPanelObjects[] = {0, 5, 13, 15};

void buildColourDogs(GamePlay& g) {
    levels::addDecor(g, "pannel.png", {0, 410}, 0);
    levels::addDecor(g, "purple_DOG.png", {-365, -250}, 0);
    levels::addDecor(g, "yellow_dog.png", {300, -250}, 0);

    levels::appendPoints(g, g.slotPositions[0], kPurpleDogSlots);
    levels::appendPoints(g, g.slotPositions[1], kYellowDogSlots);
    levels::appendPoints(g, g.targetPositions, kDogTargets);
    appendHomes(g, kDogSets);

    for (const ObjectSet& s : kDogSets)
        for (int n = 1; n <= static_cast<int>(s.homes.size()); ++n)
            levels::addDragObject(g, levels::pictureName(s.format, g.mainLevel, n), 0, s.tag, n - 1);

    levels::markAllWaiting(g);
    for (std::size_t k = 0; k < std::size(kDogPanelObjects); ++k) {
        const int i = kDogPanelObjects[k];
        const engine::Vec2 place = levels::at(g, kDogPanelPlaces[k]);
        g.dragObjects[i]->setPosition(place);
        g.startPositions[i] = place;
        levels::popIn(g.dragObjects[i], 0.2, 1.1f);
    }
}

} // namespace

void GamePlay::createMainLevel2() {
    switch (subLevel) {
    case 1: buildColourTrays(*this); break;
    case 2: buildSlideAreas(*this); break;
    case 3: buildColourDogs(*this); break;
    default: break;
    }
}
