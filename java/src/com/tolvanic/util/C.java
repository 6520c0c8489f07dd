package com.tolvanic.util;

/**
 * The core's native methods. Loading this class loads libgamecore.so, as the app does on a device;
 * the core then receives the VM through its JNI_OnLoad.
 *
 * The library is taken from the path in the system property "quillhaven.gamecore" when it is set
 * (the desktop host and the tests name the library they built), else from java.library.path.
 */
public final class C {
    public static final String LIBRARY_PROPERTY = "quillhaven.gamecore";

    static {
        String path = System.getProperty(LIBRARY_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("gamecore");
        }
    }

    private C() {}

    /** The store's public key (base64 of an X.509 subject-public-key-info). */
    public static native String k();

    /** The picture the player picked: code 1 and its path, or a failure code. */
    public static native void uploadAvatar(int code, String path);

    public static native String getGooglePayUrl(String data, String signature);

    public static native String getGoogleRouletteUrl(String data, String signature);

    public static native String getAmazonPayUrl(String data, String userId);

    public static native String getAmazonRouletteUrl(String data, String userId);

    /** The lobby server's answer to a verified store purchase. */
    public static native void androidPaymentSuccess(String json);

    /** The lobby server's answer to a verified prize-wheel purchase. */
    public static native void androidRouletteVerifySuccess(String json);

    public static native void androidPurchaseFailed();

    public static native void androidPurchaseVerifyFailed();

    public static native void unlockRoulette();

    public static native void fbloginsuccess(String token);

    public static native void fbloginfailed();

    public static native String uid();

    public static native String clickRate();

    public static native String activeRate();
}
