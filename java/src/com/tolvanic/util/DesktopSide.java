package com.tolvanic.util;

import java.io.IOException;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicReference;

/**
 * What stands in for the Android services on a desktop: every call the core makes into U is
 * recorded as text ("buyItem(coins_1||123456)"), queries answer from a table, and the native
 * methods of C are called only when a test or the host asks for it, on the thread it names.
 * Shared by every version of U.
 */
final class DesktopSide {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new ConcurrentHashMap<>();
    private static final Set<String> failures = new HashSet<>();
    private static final AtomicReference<Thread> lastCaller = new AtomicReference<>();
    private static final AtomicReference<String> lastArgument = new AtomicReference<>();
    /** Answers the table does not hold come from these system properties, for the host program. */
    private static final String ANSWER_PROPERTY_PREFIX = "quillhaven.U.";

    private DesktopSide() {}

    static void record(String method) {
        note(method + "()", null);
    }

    static void record(String method, int value) {
        note(method + "(" + value + ")", null);
    }

    static void record(String method, String value) {
        note(method + "(" + value + ")", value);
    }

    private static void note(String call, String argument) {
        String method = call.substring(0, call.indexOf('('));
        lastCaller.set(Thread.currentThread());
        lastArgument.set(argument);
        boolean fail;
        synchronized (DesktopSide.class) {
            calls.add(call);
            fail = failures.remove(method);
        }
        if (fail) {
            throw new IllegalStateException("desktop side: " + method + " was told to fail");
        }
    }

    /** A query: records the call, then answers from the table (null when nothing is set). */
    static String answer(String method) {
        record(method);
        String value = answers.get(method);
        if (value == null) value = System.getProperty(ANSWER_PROPERTY_PREFIX + method);
        return value;
    }

    // --- the test entries, reached through U

    static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    static synchronized void reset() {
        calls.clear();
        answers.clear();
        failures.clear();
        lastCaller.set(null);
        lastArgument.set(null);
    }

    static void setAnswer(String method, String value) {
        if (value == null) {
            answers.remove(method);
        } else {
            answers.put(method, value);
        }
    }

    static synchronized void failNext(String method) {
        failures.add(method);
    }

    /** The UTF-16 units of the last text argument, as hexadecimal ("0061 d83d de00 0062"). */
    static String lastArgumentUnits() {
        String value = lastArgument.get();
        if (value == null) return null;
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < value.length(); i++) {
            if (i > 0) out.append(' ');
            out.append(String.format("%04x", (int) value.charAt(i)));
        }
        return out.toString();
    }

    static String lastCallerName() {
        Thread t = lastCaller.get();
        return t == null ? null : t.getName();
    }

    static boolean lastCallerAlive() {
        Thread t = lastCaller.get();
        return t != null && t.isAlive();
    }

    /**
     * Calls the native method `method` of C with the arguments it takes (a, b: texts; code: the
     * avatar result code) and answers its text result, or null for a method without one.
     * `thread` is "caller" (this thread) or "worker" (a new Java thread, joined before answering).
     */
    static String runNative(String thread, String method, String a, String b, int code) throws Exception {
        if ("caller".equals(thread)) return dispatch(method, a, b, code);
        if (!"worker".equals(thread)) throw new IllegalArgumentException("no such thread: " + thread);
        AtomicReference<String> result = new AtomicReference<>();
        AtomicReference<Throwable> error = new AtomicReference<>();
        Thread worker = new Thread(() -> {
            try {
                result.set(dispatch(method, a, b, code));
            } catch (Throwable t) {
                error.set(t);
            }
        }, "desktop-worker");
        worker.start();
        worker.join();
        if (error.get() != null) throw new IllegalStateException("native call failed", error.get());
        return result.get();
    }

    private static String dispatch(String method, String a, String b, int code) {
        switch (method) {
            case "k": return C.k();
            case "uploadAvatar": C.uploadAvatar(code, a); return null;
            case "getGooglePayUrl": return C.getGooglePayUrl(a, b);
            case "getGoogleRouletteUrl": return C.getGoogleRouletteUrl(a, b);
            case "getAmazonPayUrl": return C.getAmazonPayUrl(a, b);
            case "getAmazonRouletteUrl": return C.getAmazonRouletteUrl(a, b);
            case "androidPaymentSuccess": C.androidPaymentSuccess(a); return null;
            case "androidRouletteVerifySuccess": C.androidRouletteVerifySuccess(a); return null;
            case "androidPurchaseFailed": C.androidPurchaseFailed(); return null;
            case "androidPurchaseVerifyFailed": C.androidPurchaseVerifyFailed(); return null;
            case "unlockRoulette": C.unlockRoulette(); return null;
            case "fbloginsuccess": C.fbloginsuccess(a); return null;
            case "fbloginfailed": C.fbloginfailed(); return null;
            case "uid": return C.uid();
            case "clickRate": return C.clickRate();
            case "activeRate": return C.activeRate();
            default: throw new IllegalArgumentException("C has no native method " + method);
        }
    }

    // --- files, as the Android side handles them

    /** Deletes a file (a link itself, never what it points to); folders are left alone. */
    static void deleteFile(String path) {
        if (path == null || path.isEmpty()) return;
        Path p = Paths.get(path);
        if (Files.isDirectory(p, LinkOption.NOFOLLOW_LINKS)) return;
        try {
            Files.deleteIfExists(p);
        } catch (IOException e) {
            System.err.println("desktop side: cannot delete " + path + ": " + e);
        }
    }

    /** Empties a folder and keeps it; links inside are removed, never followed. */
    static void emptyDir(String path) {
        if (path == null || path.isEmpty()) return;
        Path root = Paths.get(path);
        if (!Files.isDirectory(root, LinkOption.NOFOLLOW_LINKS)) return;
        try {
            Files.walkFileTree(root, new SimpleFileVisitor<Path>() {
                @Override
                public FileVisitResult visitFile(Path file, BasicFileAttributes attrs) throws IOException {
                    Files.delete(file);
                    return FileVisitResult.CONTINUE;
                }

                @Override
                public FileVisitResult postVisitDirectory(Path dir, IOException e) throws IOException {
                    if (e != null) throw e;
                    if (!dir.equals(root)) Files.delete(dir);
                    return FileVisitResult.CONTINUE;
                }
            });
        } catch (IOException e) {
            System.err.println("desktop side: cannot empty " + path + ": " + e);
        }
    }
}
