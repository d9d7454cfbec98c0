// Where Pelitor's JNI environment comes from, and which Java class it calls.
//
//   A Java VM that owns the process and loaded the game's library (an app, a Java host): JNI_OnLoad calls
//     ads::setPlatformJavaVM(vm);
//   Desktop, where the game starts a VM itself (the app maps --java-classpath DIR and --java-class NAME here):
//     ads::configureJava("/path/to/classes", "org/sortmatch/ads/AdService");   // slash-separated class name
//   Pelitor then asks:
//     JNIEnv* env = ads::javaEnvironment();   // null: there is none, and the caller does nothing
//
// With a platform VM every call uses it and no other VM is ever started; a class path configured then is not
// used (the host's own class path serves), while the class name still applies. A thread that is not attached
// to the platform VM is attached on its first javaEnvironment() call and detached again when it ends. Classes
// are then looked up through the class loader that was the calling thread's context loader when the VM was
// set (the app's, in JNI_OnLoad): FindClass on a thread attached from native code sees only the system's
// classes, and on Android not the app's.
//
// Without one, the first javaEnvironment() call after a class path was configured loads the Java VM library
// (libjvm) at run time and starts a VM in this process with that class path (and any extra VM options);
// without a class path libjvm is never loaded and the environment stays null. A process can start its VM
// only once: a class path configured after that has no effect, while the class name can still be changed. A
// VM that fails to start is not tried again. Messages the started VM prints go to the message handler when
// one is set, else to the VM's stream.
#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

// An empty className keeps the build's default class (the PELITOR_JAVA_CLASS setting).
void configureJava(std::string classPath, std::string className = {}, std::vector<std::string> vmOptions = {});

// The slash-separated name of the Java class Pelitor calls.
const std::string& javaClassName();

// Receives each piece of text the started VM prints (warnings of -Xcheck:jni among them).
void setJavaMessageHandler(std::function<void(std::string_view)> handler);

// The VM of the process that loaded the game's library (null forgets it).
void setPlatformJavaVM(JavaVM* vm);

// The VM the bridge uses: the platform's, the one it started, or null.
JavaVM* javaVM();

JNIEnv* javaEnvironment();

// A local reference to the Java class of that slash-separated name, or null (no exception left pending).
jclass findJavaClass(JNIEnv* env, const std::string& slashName);

} // namespace ads
