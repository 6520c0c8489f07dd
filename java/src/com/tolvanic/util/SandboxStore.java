package com.tolvanic.util;

import java.io.ByteArrayOutputStream;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.util.ArrayList;
import java.util.Base64;
import java.util.Iterator;
import java.util.List;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;
import javax.net.ssl.HttpsURLConnection;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;

/**
 * The desktop's stand-in for a store's sandbox, on when the system property "quillhaven.sandbox_store"
 * is "true": a purchase asked through U.buyItem is answered 1 s later with a test receipt of the
 * asked product, signed with the key in "quillhaven.sandbox_store_key". The receipt is verified the
 * way the app does on a device: the core signs the verification address (C.getGooglePayUrl), the
 * receipt goes to the lobby server, and its answer reaches the core through C.androidPaymentSuccess,
 * or C.androidPurchaseVerifyFailed when the server refuses it or cannot be reached.
 *
 * The answers run on the engine's main thread, as on a device: the host (or a test) calls
 * U.desktopRunDue() there, once a frame.
 */
final class SandboxStore {
    static final String ENABLED_PROPERTY = "quillhaven.sandbox_store";
    static final String KEY_PROPERTY = "quillhaven.sandbox_store_key";
    static final String CA_PROPERTY = "quillhaven.ca_bundle";
    static final long ANSWER_AFTER_NANOS = 1_000_000_000L;

    private static final class Pending {
        final long due;
        final String product;

        Pending(long due, String product) {
            this.due = due;
            this.product = product;
        }
    }

    private static final List<Pending> pending = new ArrayList<>();
    private static long orders = 0;

    private SandboxStore() {}

    static boolean enabled() {
        return "true".equals(System.getProperty(ENABLED_PROPERTY));
    }

    /** "productId||playerId", as U.buyItem receives it. */
    static synchronized void buy(String productAndPlayer) {
        if (!enabled() || productAndPlayer == null) return;
        int separator = productAndPlayer.indexOf("||");
        String product = separator < 0 ? productAndPlayer : productAndPlayer.substring(0, separator);
        pending.add(new Pending(System.nanoTime() + ANSWER_AFTER_NANOS, product));
    }

    static synchronized void reset() {
        pending.clear();
    }

    /** Answers the purchases whose second has passed, on this thread; how many were answered. */
    static int runDue() {
        List<Pending> due = new ArrayList<>();
        synchronized (SandboxStore.class) {
            long now = System.nanoTime();
            for (Iterator<Pending> it = pending.iterator(); it.hasNext();) {
                Pending p = it.next();
                if (now - p.due >= 0) {
                    due.add(p);
                    it.remove();
                }
            }
        }
        for (Pending p : due) answer(p.product);
        return due.size();
    }

    private static synchronized String nextOrder() {
        return "sandbox." + ProcessHandle.current().pid() + "." + System.currentTimeMillis() + "." + (++orders);
    }

    private static void answer(String product) {
        String data = "{\"orderId\":\"" + nextOrder() + "\",\"productId\":\"" + jsonText(product)
                + "\",\"purchaseState\":0}";
        String answer = null;
        try {
            String address = C.getGooglePayUrl(data, sign(data));
            if (address != null && !address.isEmpty()) answer = fetch(address);
        } catch (Exception e) {
            System.err.println("sandbox store: the verification failed: " + e);
        }
        if (answer != null && answer.contains("\"status\":\"ok\"")) {
            C.androidPaymentSuccess(answer);
        } else {
            C.androidPurchaseVerifyFailed();
        }
    }

    static String sign(String data) throws Exception {
        String key = System.getProperty(KEY_PROPERTY, "");
        Mac mac = Mac.getInstance("HmacSHA256");
        mac.init(new SecretKeySpec(key.getBytes(StandardCharsets.UTF_8), "HmacSHA256"));
        return Base64.getEncoder().encodeToString(mac.doFinal(data.getBytes(StandardCharsets.UTF_8)));
    }

    private static String jsonText(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\');
            if (c >= 0x20) out.append(c);
        }
        return out.toString();
    }

    /** The answer body for status 200, else null. Loopback only: the demo's lobby server. */
    private static String fetch(String address) throws Exception {
        URL url = new URL(address);
        if (!"127.0.0.1".equals(url.getHost())) {
            System.err.println("sandbox store: verifies only against 127.0.0.1, not " + url.getHost());
            return null;
        }
        HttpURLConnection connection = (HttpURLConnection) url.openConnection();
        connection.setConnectTimeout(5000);
        connection.setReadTimeout(5000);
        String ca = System.getProperty(CA_PROPERTY, "");
        if (connection instanceof HttpsURLConnection && !ca.isEmpty()) {
            ((HttpsURLConnection) connection).setSSLSocketFactory(trusting(ca).getSocketFactory());
        }
        try {
            if (connection.getResponseCode() != 200) return null;
            try (InputStream in = connection.getInputStream()) {
                ByteArrayOutputStream body = new ByteArrayOutputStream();
                byte[] buffer = new byte[4096];
                for (int n; (n = in.read(buffer)) > 0;) body.write(buffer, 0, n);
                return body.toString(StandardCharsets.UTF_8);
            }
        } finally {
            connection.disconnect();
        }
    }

    private static SSLContext trusting(String caFile) throws Exception {
        KeyStore store = KeyStore.getInstance(KeyStore.getDefaultType());
        store.load(null, null);
        try (InputStream in = new FileInputStream(caFile)) {
            int i = 0;
            for (Certificate certificate : CertificateFactory.getInstance("X.509").generateCertificates(in)) {
                store.setCertificateEntry("ca" + (i++), certificate);
            }
        } catch (IOException e) {
            throw new IOException("cannot read the CA bundle " + caFile, e);
        }
        TrustManagerFactory trust = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        trust.init(store);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(null, trust.getTrustManagers(), null);
        return context;
    }
}
