package org.sortmatch;

import org.libsdl.app.SDLActivity;

/**
 * SDL's activity for the game: it loads the SDL2 family and then the game's library, libsortmatch.so, whose
 * JNI_OnLoad keeps this VM for the ad bridge and whose SDL_main (platform/android.cpp) runs the game on SDL's
 * thread. The last library named is the one SDL_main is looked up in.
 */
public class GameActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "sortmatch"};
    }
}
