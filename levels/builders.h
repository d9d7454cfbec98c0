// The level builders: each lays out one sub-level's objects, targets, slots and decoration on a fresh play
// field, from the layout tables of its main level's file (levels/main_level_N.cpp). The sub-level table
// (levels/sub_levels.h) names the builder of each row.
//
//   levels::buildColourTrays(field);   // field.winSize set, the lists empty
#pragma once

class PlayField;

namespace levels {

// Main level 1: shapes and objects into holes.
void buildCirclesAndSquares(PlayField& field);   // 1.1
void buildThreeShapes(PlayField& field);         // 1.2
void buildThreeShapeObjects(PlayField& field);   // 1.3
void buildFourShapes(PlayField& field);          // 1.4
void buildFourShapeObjects(PlayField& field);    // 1.5
// Main level 2: colours.
void buildColourTrays(PlayField& field);         // 2.1
void buildSlideAreas(PlayField& field);          // 2.2
void buildColourDogs(PlayField& field);          // 2.3
// Main level 3: fruits and vegetables.
void buildBaskets(PlayField& field);             // 3.1
void buildFruitShadows(PlayField& field);        // 3.2
// Main level 4: birds and animals.
void buildSkyOrLand(PlayField& field);           // 4.1
void buildAnimalShadows(PlayField& field);       // 4.2
// Main levels 5 to 8.
void buildPonds(PlayField& field);               // 5.1
void buildVehicles(PlayField& field);            // 6.1
void buildTrolley(PlayField& field);             // 7.1
void buildShelf(PlayField& field);               // 7.2
void buildCategories(PlayField& field);          // 8.1

} // namespace levels
