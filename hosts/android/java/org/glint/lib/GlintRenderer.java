package org.glint.lib;

/**
 * The renderer's entry into the game's native library: the application's GL surface calls
 * {@link #surfaceCreated} when its surface first exists, with its size in pixels.
 */
public class GlintRenderer {
    /** Sizes the game's view and launches the game (once per process). */
    public static native void nativeInit2(int width, int height);

    public static void surfaceCreated(int width, int height) {
        nativeInit2(width, height);
    }
}
