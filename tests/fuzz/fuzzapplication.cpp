// The Qt application of every fuzz target: one QApplication on the offscreen platform, made before the first
// input by libFuzzer or the replay main. Targets therefore define no LLVMFuzzerInitialize of their own.

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
#define TVL_FUZZ_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVL_FUZZ_HAS_LSAN 1
#endif
#endif
#ifdef TVL_FUZZ_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
#ifdef TVL_FUZZ_HAS_LSAN
    // The platform's one-time set-up is not a finding.
    __lsan_disable();
#endif
    // Kept for the whole run: an input may leave events or objects behind that the next one must not outlive.
    static QApplication *application = new QApplication(argc, argv);
#ifdef TVL_FUZZ_HAS_LSAN
    __lsan_enable();
#endif
    Q_UNUSED(application);
    return 0;
}
