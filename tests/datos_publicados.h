#pragma once
// The published data that some tests check against (VORLAN_SHARED_DATA: the folder beside the
// checkout unless the build is told another, VORLAN_SHARED_DATA_DIR). A check that needs it is
// left out when it is absent and its test is reported skipped, never passed; where the data is
// required, the absence fails the test instead: the continuous integration's run (.ci/run) sets
// VORLAN_CI=1 for that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace vorlan::test {

// Whether a test that misses the published data fails (VORLAN_CI set, and not to "0").
inline bool DatosPublicadosRequeridos() {
    const char* v = std::getenv("VORLAN_CI");
    return v && *v && std::string_view(v) != "0";
}

// Records that a check was left out for want of the published data `motivo` names, and lets the
// test go on with its other checks: the test ends reported skipped (unless another check fails
// it), or fails where the data is required. For a test that must stop there,
// VORLAN_SIN_DATOS_PUBLICADOS.
inline void DatosPublicadosAusentes(const std::string& motivo) {
    if (DatosPublicadosRequeridos())
        ADD_FAILURE() << motivo << " (VORLAN_CI is set: the published data is required)";
    else
        [&motivo] { GTEST_SKIP() << motivo; }();
}

} // namespace vorlan::test

// Ends the test, skipped where it may be and failed where VORLAN_CI is set, with `motivo` and
// why it may not be skipped there.
#define VORLAN_OMITIR_SALVO_CI(motivo, porque)                                                     \
    do {                                                                                           \
        if (::vorlan::test::DatosPublicadosRequeridos())                                           \
            GTEST_FAIL() << motivo << " (VORLAN_CI is set: " << porque << ")";                     \
        else                                                                                       \
            GTEST_SKIP() << motivo;                                                                \
    } while (0)

// Ends the test for want of the published data `motivo` names: skipped, or failed where the data
// is required.
#define VORLAN_SIN_DATOS_PUBLICADOS(motivo) VORLAN_OMITIR_SALVO_CI(motivo, "the published data is required")

// Ends a test that cannot reach the state it checks (the platform gave no focus, no window
// manager runs): skipped on a developer's machine, failed where VORLAN_CI is set, so that a check
// never stops in silence where the suite is required to pass.
#define VORLAN_SIN_ESTADO(motivo) VORLAN_OMITIR_SALVO_CI(motivo, "a test that cannot reach its state fails")
