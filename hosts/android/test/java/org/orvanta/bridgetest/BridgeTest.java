package org.orvanta.bridgetest;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.glint.lib.GlintRenderer;
import org.glint.lib.KXAdmob;

/**
 * The game's native library inside a real Java virtual machine: every native method of KXAdmob
 * and GlintRenderer is called with Java strings, every Java method the library calls is
 * answered by a recording host, and what the library asked for is checked.
 *
 * <p>Usage: BridgeTest ASSET_DIR. Exits 0 when every check held, 1 otherwise.
 */
public final class BridgeTest {
    /** Answers like an application would and records every call as "method(arg|arg)". */
    static final class RecordingHost implements KXAdmob.Host {
        final List<String> calls = new ArrayList<>();
        final Map<String, String> facts = new HashMap<>();
        final Map<String, Boolean> adverts = new HashMap<>();
        File shareDirectory;
        boolean throwOnManufacturer;

        private String fact(String name) {
            calls.add(name + "()");
            return facts.getOrDefault(name, name);
        }

        private boolean advert(String name) {
            calls.add(name + "()");
            return adverts.getOrDefault(name, false);
        }

        public String appId() { return fact("appId"); }
        public String deviceId() { return fact("deviceId"); }
        public String appVersionName() { return fact("appVersionName"); }
        public String appTitle() { return fact("appTitle"); }
        public String osType() { return fact("osType"); }
        public String osVersion() { return fact("osVersion"); }
        public String model() { return fact("model"); }
        public String exeFile() { return fact("exeFile"); }

        public String manufacturer() {
            if (throwOnManufacturer) throw new IllegalStateException("no manufacturer today");
            return fact("manufacturer");
        }

        public File shareDirectory() {
            calls.add("shareDirectory()");
            return shareDirectory;
        }

        public void showAd(String title, String text, String url, String yes, String no) {
            calls.add("showAd(" + title + "|" + text + "|" + url + "|" + yes + "|" + no + ")");
        }

        public void showRate(String title, String link) {
            calls.add("showRate(" + title + "|" + link + ")");
        }

        public void doShare(String subject, String message, String path) {
            calls.add("doShare(" + subject + "|" + message + "|" + path + ")");
        }

        public void openWebPage(String url) { calls.add("openWebPage(" + url + ")"); }

        public boolean showChartboostAd() { return advert("showChartboostAd"); }
        public boolean showAdmobAd() { return advert("showAdmobAd"); }
        public boolean showAnyAd() { return advert("showAnyAd"); }
        public boolean isShowingChartboost() { return advert("isShowingChartboost"); }
        public boolean isShowingAdmob() { return advert("isShowingAdmob"); }

        List<String> take() {
            List<String> out = new ArrayList<>(calls);
            calls.clear();
            return out;
        }
    }

    private static int failures = 0;

    private static void check(boolean held, String what) {
        if (!held) {
            ++failures;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEqual(Object actual, Object expected, String what) {
        check(expected == null ? actual == null : expected.equals(actual),
                what + ": got " + actual + ", expected " + expected);
    }

    private static boolean anyContains(String[] lines, String fragment) {
        for (String line : lines)
            if (line.contains(fragment)) return true;
        return false;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.out.println("usage: BridgeTest ASSET_DIR");
            System.exit(2);
        }
        System.loadLibrary("orvanta");
        System.loadLibrary("orvanta_jvmprobe");
        File data = Files.createTempDirectory("orvanta-jvm").toFile();
        try {
            run(args[0], data);
        } finally {
            BridgeProbe.shutDown();
            deleteAll(data);
        }
        if (failures > 0) {
            System.out.println("bridge JVM test: " + failures + " checks failed");
            System.exit(1);
        }
        System.out.println("bridge JVM test: every check held");
    }

    private static void run(String assetDir, File data) throws Exception {
        BridgeProbe.setUp(data.getPath(), assetDir);
        try (PrintWriter settings = new PrintWriter(new File(data, "settings.ini"), "UTF-8")) {
            settings.println("store_link = https://store.example/orvanta");
            settings.println("admob_id = " + BridgeProbe.encode("unit-0001"));
            settings.println("admob_sign = " + BridgeProbe.encode("companion-0002"));
            settings.println("analytics_key = analytics-0003");
            settings.println("publishers = orvanta https://orvanta.example/apps "
                    + "https://orvanta.example/privacy");
        }
        RecordingHost host = new RecordingHost();
        host.facts.put("appId", "org.orvanta.burst");
        host.facts.put("model", "Pixel \u00fc \u4e2d \ud83d\ude00");
        host.shareDirectory = data;
        KXAdmob admob = new KXAdmob(host);

        // init runs the settings callback: the identifiers come from settings.ini.
        KXAdmob.init(admob);
        checkEqual(KXAdmob.getAdmobID(), "unit-0001", "getAdmobID");
        checkEqual(KXAdmob.getAdmobSign(), "companion-0002", "getAdmobSign");
        checkEqual(KXAdmob.getFlurryKey(), "analytics-0003", "getFlurryKey");
        checkEqual(KXAdmob.nativeIsApkUsingExtention(), 0, "nativeIsApkUsingExtention");
        checkEqual(KXAdmob.nativeGetExtentionVersionCode(), 0, "nativeGetExtentionVersionCode");
        checkEqual(Arrays.asList(BridgeProbe.messageBoxes()), List.of(), "no message so far");

        // Every fact of the form comes from its Java method, text intact.
        Map<String, String> form = new HashMap<>();
        for (String field : BridgeProbe.facts()) {
            int eq = field.indexOf('=');
            form.put(field.substring(0, eq), field.substring(eq + 1));
        }
        checkEqual(form.get("app_id"), "org.orvanta.burst", "app_id");
        checkEqual(form.get("device_id"), "deviceId", "device_id");
        checkEqual(form.get("device_manufacturer"), "manufacturer", "device_manufacturer");
        checkEqual(form.get("app_version"), "appVersionName", "app_version");
        checkEqual(form.get("app_title"), "appTitle", "app_title");
        checkEqual(form.get("os_type"), "osType", "os_type");
        checkEqual(form.get("os_version"), "osVersion", "os_version");
        checkEqual(form.get("exe_file"), "exeFile", "exe_file");
        // GBK has no emoji: the form carries a "?" for each of its two UTF-16 units.
        checkEqual(form.get("device_model"), "Pixel \u00fc \u4e2d ??", "device_model");
        checkEqual(form.get("os_lang"), admob.getLanguage(), "os_lang");
        checkEqual(form.get("os_country"), admob.getCountry(), "os_country");
        checkEqual(form.get("os_timezone"), admob.getTimezoneInMinute(), "os_timezone");
        checkEqual(form.get("os_localedate"), admob.getLocaleDate(), "os_localedate");
        checkEqual(form.get("os_localeweekday"), admob.getLocaleWeekDay(), "os_localeweekday");
        check(form.get("os_localetime").matches("\\d\\d:\\d\\d:\\d\\d"), "os_localetime");
        checkEqual(form.get("kx_major"), "2", "kx_major");
        checkEqual(form.get("kx_minor"), "168", "kx_minor");
        checkEqual(form.size(), 17, "fields of the form");
        host.take();

        // Facts asked from another Java thread attach it.
        String[][] fromThread = new String[1][];
        Thread other = new Thread(() -> fromThread[0] = BridgeProbe.facts());
        other.start();
        other.join();
        checkEqual(fromThread[0].length, 17, "facts from another thread");
        host.take();

        // A Java method that throws answers nothing, and the next call works.
        host.throwOnManufacturer = true;
        String[] facts = BridgeProbe.facts();
        check(Arrays.asList(facts).contains("device_manufacturer="), "a throwing fact is empty");
        check(anyContains(BridgeProbe.log(), "KXAdmob.getManufacturer threw"), "logged");
        host.throwOnManufacturer = false;
        check(Arrays.asList(BridgeProbe.facts()).contains("device_manufacturer=manufacturer"),
                "the fact after the throw");
        host.take();

        KXAdmob.pauseGame();
        check(BridgeProbe.isPaused(), "pauseGame pauses");
        KXAdmob.resumeGame();
        check(!BridgeProbe.isPaused(), "resumeGame resumes");

        KXAdmob.neverRate();
        KXAdmob.neverRate();
        check(BridgeProbe.neverRateStored(), "neverRate is stored");
        host.take();

        // Dialogs and pages: the texts arrive as sent; links that are not web links do not.
        BridgeProbe.confirmAd("Try \u4e2d", "Text & more", "https://gems.example/", "Yes", "No");
        BridgeProbe.confirmAd("Try", "Text", "file:///data/x", "Yes", "No");
        checkEqual(host.take(),
                List.of("showAd(Try \u4e2d|Text & more|https://gems.example/|Yes|No)"),
                "showAd");
        BridgeProbe.rate();
        checkEqual(host.take(), List.of("showRate(Orvanta Burst|https://store.example/orvanta)"),
                "showRate");
        BridgeProbe.moreApps();
        BridgeProbe.privacyPolicy();
        List<String> pages = host.take();
        pages.remove("appId()");
        pages.remove("appId()");
        checkEqual(pages,
                List.of("openWebPage(https://orvanta.example/apps)",
                        "openWebPage(https://orvanta.example/privacy)"),
                "gotoMoreApps");

        // Sharing: the picture goes where getSDCardPath says, and doShare names it.
        String message = "Check out Orvanta Burst on Google Play! https://store.example/orvanta";
        File picture = new File(data, "share.png");
        BridgeProbe.shareImage(64, 48);
        checkEqual(host.take(),
                List.of("shareDirectory()",
                        "doShare(" + message + "|" + message + "|" + picture.getPath() + ")"),
                "doShare with a picture");
        check(isPng(picture), "share.png is a PNG");
        host.shareDirectory = null;
        BridgeProbe.shareImage(64, 48);
        checkEqual(host.take(),
                List.of("shareDirectory()", "doShare(" + message + "|" + message + "|null)"),
                "doShare without a place");

        // Adverts: a shown one pauses the game; the host's answers come back as they are.
        host.adverts.put("showAnyAd", true);
        host.adverts.put("showAdmobAd", true);
        host.adverts.put("isShowingAdmob", true);
        boolean[] adverts = BridgeProbe.adverts();
        checkEqual(Arrays.toString(adverts),
                Arrays.toString(new boolean[] {true, true, false, false, true, true, true, false}),
                "adverts and pauses");
        checkEqual(host.take(),
                List.of("showAnyAd()", "showChartboostAd()", "showAdmobAd()",
                        "isShowingChartboost()", "isShowingAdmob()"),
                "advert calls");

        // The renderer's entry launches the game once: the title page runs.
        GlintRenderer.surfaceCreated(720, 1280);
        GlintRenderer.nativeInit2(100, 100);
        checkEqual(Arrays.toString(BridgeProbe.frameSize()), "[720.0, 1280.0]", "frame size");
        checkEqual(BridgeProbe.runFrames(3), "PageFirst", "the launch scene");
        String[] boxes = BridgeProbe.messageBoxes();
        checkEqual(Arrays.asList(boxes), List.of(), "no message at launch");
    }

    private static boolean isPng(File file) throws IOException {
        if (!file.isFile()) return false;
        byte[] head = new byte[8];
        try (FileInputStream in = new FileInputStream(file)) {
            if (in.read(head) != 8) return false;
        }
        return new String(head, 1, 3, StandardCharsets.US_ASCII).equals("PNG");
    }

    private static void deleteAll(File file) {
        File[] children = file.listFiles();
        if (children != null)
            for (File child : children) deleteAll(child);
        file.delete();
    }
}
