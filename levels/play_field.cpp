/*
 * Dispatches a main level number to its builder, which lays out the scene's content.
 */
#include "levels/play_field.h"

// Builders 3 to 8 read the members subLevel and mainLevel, not this argument, so set both first,
// with mainLevel equal to level.
void PlayField::createLevel(int level) {
    switch (level) {
    case 1: createMainLevel1(); break;
    case 2: createMainLevel2(); break;
    case 3: createMainLevel3(); break;
    case 4: createMainLevel4(); break;
    case 5: createMainLevel5(); break;
    case 6: createMainLevel6(); break;
    case 7: createMainLevel7(); break;
    case 8: createMainLevel8(); break;
    default: break;
    }
}
