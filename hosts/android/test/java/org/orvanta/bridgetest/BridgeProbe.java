package org.orvanta.bridgetest;

/** Native methods of the test's probe library (test/jni/bridge_probe.cpp). */
final class BridgeProbe {
    private BridgeProbe() {}

    /** The data folder and the asset folder the library uses from now on. */
    static native void setUp(String dataDir, String assetDir);

    /** The framework's shifted Base64 of the text (the advertising ids' stored form). */
    static native String encode(String plain);

    /** The facts form the library would post, as key=value texts. */
    static native String[] facts();

    static native boolean isPaused();

    /** The never-rate flag as stored on disk. */
    static native boolean neverRateStored();

    static native void confirmAd(String title, String text, String url, String yes, String no);

    /** The rating request with the share texts. */
    static native void rate();

    /** Shares a picture of one colour. */
    static native void shareImage(int width, int height);

    static native void moreApps();

    static native void privacyPolicy();

    /**
     * The answers of any network's, Chartboost's and AdMob's advert and of "is any showing",
     * each followed by whether the game was paused after it.
     */
    static native boolean[] adverts();

    /** Runs frames; returns the running scene's name. */
    static native String runFrames(int frames);

    static native float[] frameSize();

    /** The message boxes since the last call, as "title|text". */
    static native String[] messageBoxes();

    /** The framework's log lines since the last call. */
    static native String[] log();

    static native void shutDown();
}
