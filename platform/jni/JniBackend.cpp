/*
 * Runs static Java methods from C++, given a class path, a method name and signature text. A call
 * parses the signature, gets an environment for the current thread, opens a local frame, resolves
 * class and method, converts the arguments, makes the call and turns its result into a JavaResult.
 * The map of classes is the state kept between calls; method ids are looked up anew each time. An
 * empty optional means the Java method was not called, while an exception from converting the
 * arguments or from the call itself gives the zero value of the result type.
 */
#include "platform/jni/JniBackend.h"

#include "engine/base/Log.h"
#include "platform/jni/JniSignature.h"
#include "platform/jni/Utf16.h"

namespace bridge {

namespace {
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches the thread at its end when the bridge attached it (an attached thread must not just exit).
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
// Being thread_local, it is destroyed on the very thread that is ending, which matters because
// DetachCurrentThread acts on its caller. Its vm stays null on threads that were attached by
// someone else, so those are left attached.
thread_local ThreadAttachment t_attachment;

// Clears a pending exception; true when there was one. A failed lookup is an ordinary answer (the Java
// side of this build lacks the method) and says so itself; a call that threw also prints its trace.
enum class Report { Quiet, Line, Trace };
// Most JNI functions must not be called while an exception is pending, so this has to run before
// the next lookup or call. The trace is printed before the clearing because ExceptionDescribe
// needs the exception still pending.
bool clearException(JNIEnv* env, const char* what, const std::string& name, Report report = Report::Line) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    if (report != Report::Quiet) {
        eng::log("jni: java exception in %s %s", what, name.c_str());
    }
    if (report == Report::Trace) {
        env->ExceptionDescribe();
    }
    env->ExceptionClear();
    return true;
}

// Frees every local reference made during one call.
class LocalFrame {
public:
    // When the push fails no frame exists, so _pushed stays false and the destructor does not pop
    // a frame that belongs to an outer caller.
    explicit LocalFrame(JNIEnv* env)
        : _env(env)
        , _pushed(env->PushLocalFrame(16) == JNI_OK) {}
    ~LocalFrame() {
        if (_pushed) {
            // Null carries no reference over to the outer frame, so whatever Java returned must be
            // a C++ value before the frame ends.
            _env->PopLocalFrame(nullptr);
        }
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return _pushed; }

private:
    JNIEnv* _env;
    bool _pushed;
};

// The length is passed in UTF-16 units, so a zero character inside the text does not cut it short.
// Gives a local reference, or null with an exception pending when Java cannot create the string.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

// A null string comes back as "", so the caller cannot tell the two apart. GetStringRegion copies
// into our own buffer, which leaves nothing to release afterwards.
std::string fromJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}

// The answer for a call that ended in an exception: false, 0 or "" by result type, and monostate
// for the rest, Void among them.
JavaResult zeroOf(JniType type) {
    switch (type) {
    case JniType::Boolean:
        return false;
    case JniType::Float:
        return 0.0f;
    case JniType::String:
        return std::string();
    default:
        return std::monostate();
    }
}

// Fills values from args when each argument has the type the signature asks for.
bool toJValues(JNIEnv* env, const JniSignature& signature, const std::vector<JavaArg>& args,
               std::vector<jvalue>& values) {
    if (args.size() != signature.arguments.size()) {
        return false;
    }
    // A jvalue is a union, so only the member that matches the signature's type is written below.
    values.assign(args.size(), jvalue{});
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (signature.arguments[i]) {
        case JniType::Boolean:
            // Types must match exactly and nothing is converted: for (ILjava/lang/String;)V the
            // arguments must be an int and then a std::string, and a bool in the first place is
            // refused.
            if (!std::holds_alternative<bool>(args[i])) {
                return false;
            }
            values[i].z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
            break;
        case JniType::Int:
            if (!std::holds_alternative<int>(args[i])) {
                return false;
            }
            values[i].i = std::get<int>(args[i]);
            break;
        case JniType::String:
            if (!std::holds_alternative<std::string>(args[i])) {
                return false;
            }
            values[i].l = newJavaString(env, std::get<std::string>(args[i]));
            // This failure leaves an exception pending, which is how callStatic tells it from
            // arguments of the wrong type or number.
            if (values[i].l == nullptr) {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}
} // namespace

JniBackend::JniBackend(JavaVM* vm)
    : _vm(vm) {}

JniBackend::~JniBackend() {
    JNIEnv* env = nullptr;
    if (_vm == nullptr || _vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) {
        return; // the VM is gone or this thread is not attached: nothing can be freed from here
    }
    for (const auto& [path, cls] : _classes) {
        env->DeleteGlobalRef(cls);
    }
}

JNIEnv* JniBackend::currentEnv() const {
    if (_vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = _vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) {
        return env;
    }
    // Only a detached thread can be helped by attaching. Another state, such as an unsupported
    // version, skips the attach and ends in the log line.
    if (state != JNI_EDETACHED ||
        _vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        eng::log("jni: no environment for this thread");
        return nullptr;
    }
    // Reached only when the attach above was made here; setting vm is what makes the thread detach
    // at its end.
    t_attachment.vm = _vm;
    return env;
}

jclass JniBackend::findClass(JNIEnv* env, const std::string& classPath) {
    if (const auto found = _classes.find(classPath); found != _classes.end()) {
        return found->second;
    }
    // FindClass wants slashes, as in java/lang/String. A failure is not remembered, so the next
    // call for the same path tries again.
    const jclass local = env->FindClass(classPath.c_str());
    if (clearException(env, "class lookup", classPath, Report::Quiet) || local == nullptr) {
        eng::log("jni: no class %s", classPath.c_str());
        return nullptr;
    }
    // A local reference ends with its frame and is valid on one thread only, so the map needs a
    // global one. The local is deleted at once because preloadClass opens no frame to free it.
    const auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global != nullptr) {
        _classes.emplace(classPath, global);
    }
    return global;
}

jmethodID JniBackend::findMethod(JNIEnv* env, jclass cls, const std::string& method,
                                 const std::string& signature) {
    // Finds static methods only: an instance method of the same name and signature counts as
    // missing. The id stays valid while the class is loaded, which the global reference in
    // _classes ensures.
    const jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(env, "method lookup", method, Report::Quiet) || id == nullptr) {
        eng::log("jni: no static method %s%s", method.c_str(), signature.c_str());
        return nullptr;
    }
    return id;
}

// The signature goes to Java without passing parseJniSignature, so this can be true for a method
// callStatic refuses, such as one with the signature ()I.
bool JniBackend::hasStaticMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) {
    JNIEnv* env = currentEnv();
    if (env == nullptr) {
        return false;
    }
    const LocalFrame frame(env);
    const jclass cls = frame.ok() ? findClass(env, classPath) : nullptr;
    return cls != nullptr && findMethod(env, cls, method, signature) != nullptr;
}

bool JniBackend::preloadClass(const std::string& classPath) {
    JNIEnv* env = currentEnv();
    return env != nullptr && findClass(env, classPath) != nullptr;
}

std::optional<JavaResult> JniBackend::callStatic(const std::string& classPath, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<JavaArg>& args) {
    const auto parsed = parseJniSignature(signature);
    if (!parsed) {
        eng::log("jni: unsupported signature %s", signature.c_str());
        return std::nullopt;
    }
    JNIEnv* env = currentEnv();
    if (env == nullptr) {
        return std::nullopt;
    }
    // Covers the references made from here on: the class lookup, the argument strings and a
    // returned string.
    const LocalFrame frame(env);
    if (!frame.ok()) {
        clearException(env, "local frame for", method);
        return std::nullopt;
    }
    const jclass cls = findClass(env, classPath);
    if (cls == nullptr) {
        return std::nullopt;
    }
    const jmethodID id = findMethod(env, cls, method, signature);
    if (id == nullptr) {
        return std::nullopt;
    }
    std::vector<jvalue> values;
    if (!toJValues(env, *parsed, args, values)) {
        // A pending exception means Java could not create a string, and that is answered like a
        // call that threw. Without one the caller's arguments are at fault and the answer is
        // empty.
        if (!clearException(env, "arguments of", method)) {
            eng::log("jni: arguments do not fit %s%s", method.c_str(), signature.c_str());
            return std::nullopt;
        }
        return zeroOf(parsed->result);
    }

    JavaResult result;
    switch (parsed->result) {
    case JniType::Void:
        // The A forms read the arguments from an array whose length JNI cannot check; toJValues
        // has already matched it to the signature.
        env->CallStaticVoidMethodA(cls, id, values.data());
        break;
    case JniType::Boolean:
        result = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE;
        break;
    case JniType::Float:
        result = static_cast<float>(env->CallStaticFloatMethodA(cls, id, values.data()));
        break;
    case JniType::String:
        result =
            fromJavaString(env, static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data())));
        break;
    // Int is the one type left, and parseJniSignature does not accept it as a result.
    default:
        return std::nullopt;
    }
    // What a call returns after throwing has no meaning, so the value stored above is dropped for
    // the zero value.
    if (clearException(env, "call of", method, Report::Trace)) {
        return zeroOf(parsed->result);
    }
    return result;
}

} // namespace bridge
