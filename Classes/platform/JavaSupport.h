#pragma once
// The process's Java VM and what every call into Java needs: the calling thread's environment
// (a thread without one is attached, and detached again when it ends), app classes found through the
// class loader that loaded the core, a guard for local references, and the clearing of pending Java
// exceptions. The VM arrives once, through JNI_OnLoad; before that (or in a program without a JVM)
// every call into Java is skipped.
#include <jni.h>

class JavaSupport {
public:
    // The version the core asks for and reports from JNI_OnLoad.
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    // Keeps the VM and the class loader of com/tolvanic/util/C, whose static initialiser loads the
    // core; called from JNI_OnLoad with that thread's environment.
    static void setJavaVM(JavaVM* vm, JNIEnv* env);
    static JavaVM* javaVM();

    // The calling thread's environment, attaching the thread when it has none; null without a VM or
    // when attaching fails (logged).
    static JNIEnv* env();

    // An app class by its slash-separated name, as a local reference; null when it cannot be found,
    // with the resulting exception cleared without a log line (the caller reports the miss).
    static jclass findClass(JNIEnv* env, const char* name);

    // When a Java exception is pending: logs "jni: <where> threw <class>; cleared", clears it and
    // answers true. The exception's message is not logged: it may carry purchase data.
    static bool clearException(JNIEnv* env, const char* where);
    // For lookups, whose miss the caller logs in its own words.
    static void clearExceptionQuietly(JNIEnv* env);

    JavaSupport() = delete;
};

// Owns one JNI local reference. Threads the core attaches never return to Java, so their local
// references are freed only by deleting them.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject get() const { return m_ref; }
    template <class T>
    T as() const {
        return static_cast<T>(m_ref);
    }
    explicit operator bool() const { return m_ref != nullptr; }
    // Gives the reference up (to return it to Java).
    jobject release() {
        jobject r = m_ref;
        m_ref = nullptr;
        return r;
    }

private:
    JNIEnv* m_env;
    jobject m_ref;
};
