// Where Pelitor's JNI environment comes from, and which Java class it calls.
//
//   Desktop, before the first Pelitor call (the app maps --java-classpath DIR and --java-class NAME here):
//     ads::configureJava("/path/to/classes", "org/sortmatch/ads/AdService");   // slash-separated class name
//   Android, from the library's JNI_OnLoad:
//     ads::setPlatformJavaVM(vm);
//   Pelitor then asks:
//     JNIEnv* env = ads::javaEnvironment();   // null: there is none, and the caller does nothing
//
// Desktop: the first javaEnvironment() call after a class path was configured starts a Java VM in this process
// with that class path (and any extra VM options) and returns its environment for the calling thread; without a
// class path no VM is started and the environment stays null. A process can start its VM only once: a class
// path configured after that has no effect, while the class name can still be changed. A VM that fails to start
// is not tried again. Messages the VM prints go to the message handler when one is set, else to the VM's stream.
// Everything runs on the engine's main thread.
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

// Receives each piece of text the desktop VM prints (warnings of -Xcheck:jni among them).
void setJavaMessageHandler(std::function<void(std::string_view)> handler);

JNIEnv* javaEnvironment();

#ifdef __ANDROID__
// The platform's VM; javaEnvironment() then returns its environment for the calling thread.
void setPlatformJavaVM(JavaVM* vm);
#endif

} // namespace ads
