/*
 * startJavaHost() creates the VM, forces one class to initialise and then looks up the method that
 * runJavaDue() calls each frame. The globals link the two: they are filled in as each step
 * succeeds, and runJavaDue() does nothing while one of them is null.
 */
#include "JavaHost.h"

#include <jni.h>

#include <cstdio>

namespace {

JavaVM* g_vm = nullptr;
jclass g_u = nullptr;  // a global reference
jmethodID g_runDue = nullptr;

// Most JNI calls are not allowed while an exception is pending, so this prints and clears it
// before the caller goes on.
bool failOnException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) return false;
    std::fprintf(stderr, "host: a Java exception at %s:\n", where);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

bool startJavaHost(const std::string& classPath, const std::string& coreLibrary,
                   const std::vector<std::string>& properties) {
    std::vector<std::string> texts{
        "-Djava.class.path=" + classPath,
        "-Dquillhaven.gamecore=" + coreLibrary,
        // The JVM leaves the process's signals alone (the sanitizers own them).
        "-Xrs",
        "-XX:+UseSerialGC",
        "-XX:-UsePerfData",
    };
    for (const std::string& property : properties) texts.push_back("-D" + property);
    std::vector<JavaVMOption> options;
    // The options point into the strings, so this waits until texts is complete: another push_back
    // could move them. Both vectors must outlive JNI_CreateJavaVM().
    for (std::string& text : texts) options.push_back({&text[0], nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "host: the Java VM did not start\n");
        return false;
    }
    // Initialising C loads the core, as the app's first use of C does on a device.
    jclass c = env->FindClass("com/tolvanic/util/C");
    if (failOnException(env, "loading com/tolvanic/util/C") || !c) {
        std::fprintf(stderr, "host: no com/tolvanic/util/C in %s\n", classPath.c_str());
        return false;
    }
    // The method is never called. Looking up a static method makes JNI initialise the class, so an
    // error thrown by its static initialiser surfaces here and not at FindClass().
    jmethodID k = env->GetStaticMethodID(c, "k", "()Ljava/lang/String;");
    env->DeleteLocalRef(c);
    if (failOnException(env, "initialising com/tolvanic/util/C") || !k) {
        std::fprintf(stderr, "host: the Java side could not load %s\n", coreLibrary.c_str());
        return false;
    }
    g_vm = vm;
    jclass u = env->FindClass("com/tolvanic/util/U");
    // This class is optional: without it or its method the start still succeeds, and runJavaDue()
    // has nothing to call.
    if (!failOnException(env, "loading com/tolvanic/util/U") && u) {
        // A local reference would not serve later calls; the global one also keeps the class
        // loaded, and with it the method ID valid.
        g_u = static_cast<jclass>(env->NewGlobalRef(u));
        g_runDue = env->GetStaticMethodID(u, "desktopRunDue", "()I");
        failOnException(env, "looking up U.desktopRunDue");
        env->DeleteLocalRef(u);
    }
    return true;
}

void runJavaDue() {
    if (!g_vm || !g_u || !g_runDue) return;
    JNIEnv* env = nullptr;
    // GetEnv() succeeds only on a thread attached to the VM, such as the one that created it;
    // elsewhere the call is skipped.
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK || !env) return;
    env->CallStaticIntMethod(g_u, g_runDue);
    failOnException(env, "U.desktopRunDue");
}
