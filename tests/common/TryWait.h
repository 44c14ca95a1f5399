#pragma once
// Waits for what the event loop brings about: a queued delivery, a window
// shown, a thread's work done. The bound is only a guard against a hang,
// as generous as a test's own timeout, never a measure of speed: a slow or
// loaded machine, or a sanitizer build, passes as a fast one does.
#include <QTest>

inline constexpr int KgTryGuardMs = 10 * 60 * 1000;

#define KG_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, KgTryGuardMs)
#define KG_TRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, KgTryGuardMs)
#define KG_TRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, KgTryGuardMs)
