/*
 * Keeps the process's Java VM and the app's class loader in file-level state and builds on them to
 * give a native thread its environment, app classes and exception clearing. setJavaVM comes first:
 * it resolves the loader while it holds an environment and publishes the VM last, so a thread that
 * sees the VM through javaVM also sees the loader. env then reuses or attaches the calling thread,
 * and a thread-local guard undoes an attachment made here. findClass goes through the kept loader,
 * or through plain FindClass when none was kept.
 */
#include "platform/JavaSupport.h"

#include <atomic>
#include <string>

#include "base/Log.h"

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// The loader of the app's classes, kept from JNI_OnLoad: on a device a thread attached by native code
// sees only the system classes through FindClass. Written before g_vm is published, never after.
jobject g_classLoader = nullptr;
// A method ID is not a reference, so it is kept as it is, while the loader object needs a global
// reference.
jmethodID g_loadClass = nullptr;

// A thread the core attached is detached when it ends; threads that came with an environment (Java's
// own, the one that created the VM) are left as they are.
struct ThreadAttachment {
    // Stays null on threads that were not attached here, which turns the destructor into a no-op
    // for them.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Calls into Java, so the exception being named must already be cleared. Its own failures are
// cleared quietly, because clearException would lead straight back here.
std::string exceptionClassName(JNIEnv* env, jthrowable thrown) {
    std::string unknown = "an exception";  // not const, so each return moves it
    if (!thrown) return unknown;
    LocalRef type(env, env->GetObjectClass(thrown));
    LocalRef classClass(env, env->FindClass("java/lang/Class"));
    if (!type || !classClass) {
        JavaSupport::clearExceptionQuietly(env);
        return unknown;
    }
    jmethodID getName = env->GetMethodID(classClass.as<jclass>(), "getName", "()Ljava/lang/String;");
    if (!getName) {
        JavaSupport::clearExceptionQuietly(env);
        return unknown;
    }
    LocalRef name(env, env->CallObjectMethod(type.get(), getName));
    if (env->ExceptionCheck() || !name) {
        JavaSupport::clearExceptionQuietly(env);
        return unknown;
    }
    // Class names are plain text; modified UTF-8 is good enough for a log line.
    const char* chars = env->GetStringUTFChars(name.as<jstring>(), nullptr);
    if (!chars) {
        JavaSupport::clearExceptionQuietly(env);
        return unknown;
    }
    // Copied before the release, after which the pointer may no longer be read.
    std::string out = chars;
    env->ReleaseStringUTFChars(name.as<jstring>(), chars);
    return out;
}

void keepClassLoader(JNIEnv* env) {
    LocalRef coreClass(env, env->FindClass("com/tolvanic/util/C"));
    if (!coreClass) {
        JavaSupport::clearExceptionQuietly(env);
        eng::log("jni: com/tolvanic/util/C is not loaded; app classes are looked up by name");
        return;
    }
    LocalRef classClass(env, env->FindClass("java/lang/Class"));
    LocalRef loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (!classClass || !loaderClass) {
        JavaSupport::clearException(env, "the class-loader lookup");
        return;
    }
    jmethodID getLoader =
        env->GetMethodID(classClass.as<jclass>(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass = getLoader ? env->GetMethodID(loaderClass.as<jclass>(), "loadClass",
                                                       "(Ljava/lang/String;)Ljava/lang/Class;")
                                    : nullptr;
    if (!getLoader || !loadClass) {
        JavaSupport::clearException(env, "the class-loader lookup");
        return;
    }
    LocalRef loader(env, env->CallObjectMethod(coreClass.get(), getLoader));
    if (JavaSupport::clearException(env, "getClassLoader") || !loader) return;
    // The local reference goes when this function ends, so a global one keeps the loader for later
    // calls on other threads. The two globals end up both set or both null, which is what
    // findClass tests.
    g_classLoader = env->NewGlobalRef(loader.get());
    g_loadClass = g_classLoader ? loadClass : nullptr;
}

}  // namespace

void JavaSupport::setJavaVM(JavaVM* vm, JNIEnv* env) {
    if (g_vm.load(std::memory_order_acquire)) {
        eng::log("jni: the Java VM was already set; the first one is kept");
        return;
    }
    // Without an environment the loader is left out, but the VM is still kept and findClass falls
    // back to FindClass.
    if (env) keepClassLoader(env);
    g_vm.store(vm, std::memory_order_release);
}

JavaVM* JavaSupport::javaVM() {
    return g_vm.load(std::memory_order_acquire);
}

JNIEnv* JavaSupport::env() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Succeeds for Java's own threads and for one attached here earlier, so a thread is attached
    // at most once.
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        eng::log("jni: no Java environment for this thread (GetEnv answered %d)", static_cast<int>(rc));
        return nullptr;
    }
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("core-worker"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK || !env) {
        eng::log("jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Recorded only after a successful attach, so the guard detaches just the threads that env
    // attached itself.
    t_attachment.vm = vm;
    return env;
}

jclass JavaSupport::findClass(JNIEnv* env, const char* name) {
    if (!env || !name) return nullptr;
    if (g_classLoader && g_loadClass) {
        std::string dotted = name;
        for (char& c : dotted) {
            // loadClass wants dots where JNI uses slashes: "com/tolvanic/util/U" becomes
            // "com.tolvanic.util.U".
            if (c == '/') c = '.';
        }
        LocalRef javaName(env, env->NewStringUTF(dotted.c_str()));
        if (!javaName) {
            clearExceptionQuietly(env);
            return nullptr;
        }
        jobject found = env->CallObjectMethod(g_classLoader, g_loadClass, javaName.get());
        // A class that is not found arrives as a thrown exception, so this check comes before the
        // result is used.
        if (env->ExceptionCheck()) {
            clearExceptionQuietly(env);
            if (found) env->DeleteLocalRef(found);
            return nullptr;
        }
        return static_cast<jclass>(found);
    }
    jclass found = env->FindClass(name);
    if (!found) clearExceptionQuietly(env);
    return found;
}

bool JavaSupport::clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    LocalRef thrown(env, env->ExceptionOccurred());
    // Cleared before the name is asked for, since ordinary JNI calls are not allowed while an
    // exception is pending. The local reference keeps the thrown object usable afterwards.
    env->ExceptionClear();
    std::string kind = exceptionClassName(env, thrown.as<jthrowable>());
    eng::log("jni: %s threw %s; cleared", where ? where : "a Java call", kind.c_str());
    return true;
}

void JavaSupport::clearExceptionQuietly(JNIEnv* env) {
    if (env && env->ExceptionCheck()) env->ExceptionClear();
}
