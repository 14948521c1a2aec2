// The tests' own Java side: the same static methods and native notices as the app's class, recording
// each call as "name(arg,arg)" and answering what the test put in `answers`.
package cn.quilvane.toolkit;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class FunctionLibrary {
    static {
        // The natives live in the test program itself, announced by its JNI_OnLoad_nailspa.
        System.loadLibrary("nailspa");
    }

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static boolean throwNext = false;

    public static native void onBannerShow();
    public static native void onVedioAdEnd();

    // ---- Test controls ----------------------------------------------------------------------------
    public static String takeCalls() {
        String joined = String.join("|", calls);
        calls.clear();
        return joined;
    }
    public static void answer(String method, String value) { answers.put(method, value); }
    public static void reset() {
        calls.clear();
        answers.clear();
        throwNext = false;
    }
    public static void failNextCall() { throwNext = true; }
    // Sends a notice from a thread of its own, as the app's advertising code would.
    public static void noticeFromThread(String which) throws InterruptedException {
        Thread thread = new Thread(() -> {
            if (which.equals("banner")) {
                onBannerShow();
            } else {
                onVedioAdEnd();
            }
        });
        thread.start();
        thread.join();
    }
    // Code points of a string, to see exactly what arrived.
    public static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(cp -> out.append(out.length() == 0 ? "" : " ").append(Integer.toHexString(cp)));
        return out.toString();
    }
    public static String fromCodePoints(String hex) {
        StringBuilder out = new StringBuilder();
        for (String part : hex.split(" ")) {
            out.appendCodePoint(Integer.parseInt(part, 16));
        }
        return out.toString();
    }
    public static String loneSurrogate() { return "a\ud800b"; }

    private static void record(String method, Object... args) {
        StringBuilder entry = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            entry.append(i == 0 ? "" : ",").append(args[i]);
        }
        calls.add(entry.append(')').toString());
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("asked to fail: " + method);
        }
    }
    private static boolean answerBool(String method) { return Boolean.parseBoolean(answers.get(method)); }
    private static String answerString(String method) { return answers.getOrDefault(method, ""); }

    // ---- The app's methods ------------------------------------------------------------------------
    public static void alert(String message) { record("alert", message); }
    public static void showAppWall() { record("showAppWall"); }
    public static void doRate() { record("doRate"); }
    public static void doShowFullAd(boolean show) { record("doShowFullAd", show); }
    public static void doRequestFullAd() { record("doRequestFullAd"); }
    public static boolean isFullAdFinished() { record("isFullAdFinished"); return answerBool("isFullAdFinished"); }
    public static boolean canShowVedioAd() { record("canShowVedioAd"); return answerBool("canShowVedioAd"); }
    public static void doShowVedioAd() { record("doShowVedioAd"); }
    public static void setBannerIsTop(boolean top) { record("setBannerIsTop", top); }
    public static void setBannerVisible(boolean visible) { record("setBannerVisible", visible); }
    public static void setHalfBannerAdVisiable(boolean visible) { record("setHalfBannerAdVisiable", visible); }
    public static float getBannerHeight() {
        record("getBannerHeight");
        return Float.parseFloat(answers.getOrDefault("getBannerHeight", "0"));
    }
    public static void setHorizontalAlignment(int alignment) { record("setHorizontalAlignment", alignment); }
    public static void doEventByName(String name) { record("doEventByName", name); }
    public static void doEventVaule(String name, int value) { record("doEventVaule", name, value); }
    public static void doEventPageStart(String page) { record("doEventPageStart", page); }
    public static void doEventPageEnd(String page) { record("doEventPageEnd", page); }
    public static void doOpenStoreUrl(String link) { record("doOpenStoreUrl", link); }
    public static void doSendEmail() { record("doSendEmail"); }
    public static boolean copyToPhoto(String path, String name) {
        record("copyToPhoto", path, name);
        return answerBool("copyToPhoto");
    }
    public static void doShake(int value) { record("doShake", value); }
    public static void doShareImage(String a, String b, String c) { record("doShareImage", a, b, c); }
    public static String GetInstallApps() { record("GetInstallApps"); return answerString("GetInstallApps"); }
    public static String GetOnlineParam(String name) { record("GetOnlineParam", name); return answerString("GetOnlineParam"); }
    public static String GetDeviceIdentify() { record("GetDeviceIdentify"); return answerString("GetDeviceIdentify"); }
}
