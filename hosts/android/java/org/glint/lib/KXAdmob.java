package org.glint.lib;

import java.io.File;
import java.text.SimpleDateFormat;
import java.util.Calendar;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

/**
 * The bridge between the game's native library and the application around it.
 *
 * <p>The library calls the instance methods below (by name and signature, through JNI) for
 * device facts, adverts, the rating dialog, sharing and web pages; the application calls the
 * native methods to hand the bridge over ({@link #init}), to pause and resume the game while an
 * advert covers it, and to record that the player never wants to rate.
 *
 * <p>What needs the platform (the package, the device, dialogs, advert networks) comes from a
 * {@link Host} the application supplies; the locale facts are answered here. The library hands
 * over only http and https links.
 */
public class KXAdmob {
    /** What the application supplies. */
    public interface Host {
        String appId();

        String deviceId();

        String appVersionName();

        String appTitle();

        String osType();

        String manufacturer();

        String osVersion();

        String model();

        /** The application's package file. */
        String exeFile();

        /** Where pictures for sharing may be written, or null. */
        File shareDirectory();

        void showAd(String title, String text, String url, String yesButton, String noButton);

        void showRate(String title, String link);

        /** Shares the message, with the picture when path is not null. */
        void doShare(String subject, String message, String path);

        /** Opens a page (the library sends http and https addresses only). */
        void openWebPage(String url);

        boolean showChartboostAd();

        boolean showAdmobAd();

        boolean showAnyAd();

        boolean isShowingChartboost();

        boolean isShowingAdmob();
    }

    private final Host host;

    public KXAdmob(Host host) {
        this.host = host;
    }

    // ------------------------------------------------------------------ natives

    /** Hands this bridge to the library; run before the game's first scene. */
    public static native void init(KXAdmob admob);

    public static native void pauseGame();

    public static native void resumeGame();

    public static native void neverRate();

    public static native String getFlurryKey();

    public static native String getAdmobID();

    public static native String getAdmobSign();

    public static native int nativeIsApkUsingExtention();

    public static native int nativeGetExtentionVersionCode();

    // ------------------------------------------------------------------ facts

    public String getAppID() {
        return host.appId();
    }

    public String getDeviceID() {
        return host.deviceId();
    }

    public String getAppVersionName() {
        return host.appVersionName();
    }

    public String getAppTitle() {
        return host.appTitle();
    }

    public String getAndroidOSType() {
        return host.osType();
    }

    public String getManufacturer() {
        return host.manufacturer();
    }

    public String getAndroidOSVersion() {
        return host.osVersion();
    }

    public String getAndroidModelType() {
        return host.model();
    }

    public String getExeFile() {
        return host.exeFile();
    }

    public String getLanguage() {
        return Locale.getDefault().getLanguage();
    }

    public String getCountry() {
        return Locale.getDefault().getCountry();
    }

    /** The zone's offset from UTC now, in minutes. */
    public String getTimezoneInMinute() {
        TimeZone zone = TimeZone.getDefault();
        return Integer.toString(zone.getOffset(System.currentTimeMillis()) / 60000);
    }

    public String getLocaleDate() {
        return new SimpleDateFormat("yyyy-MM-dd", Locale.US).format(new Date());
    }

    public String getLocaleTime() {
        return new SimpleDateFormat("HH:mm:ss", Locale.US).format(new Date());
    }

    /** 1 is Sunday. */
    public String getLocaleWeekDay() {
        return Integer.toString(Calendar.getInstance().get(Calendar.DAY_OF_WEEK));
    }

    // ------------------------------------------------------------------ services

    public void showAd(String title, String text, String url, String yesButton, String noButton) {
        host.showAd(title, text, url, yesButton, noButton);
    }

    public void showRate(String title, String link) {
        host.showRate(title, link);
    }

    public void doShare(String subject, String message, String path) {
        host.doShare(subject, message, path);
    }

    /** The path under which a file of that name can be written for sharing, or null. */
    public String getSDCardPath(String name) {
        File directory = host.shareDirectory();
        if (directory == null || name == null) return null;
        String own = new File(name).getName();
        if (own.isEmpty() || own.equals("..")) return null;
        return new File(directory, own).getPath();
    }

    public void gotoMoreApps(String url) {
        host.openWebPage(url);
    }

    public boolean showChartboostAdReal() {
        return host.showChartboostAd();
    }

    public boolean showAdmobAdReal() {
        return host.showAdmobAd();
    }

    public boolean ShowAnyAdReal() {
        return host.showAnyAd();
    }

    public boolean IsShowingChartboost() {
        return host.isShowingChartboost();
    }

    public boolean IsShowingAdmob() {
        return host.isShowingAdmob();
    }
}
